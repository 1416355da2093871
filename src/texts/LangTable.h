#pragma once
// Helpers shared by the text modules: tables of {target, English, French} values and
// their assignment for one language index.
#include <QString>
#include <cstddef>
#include <cstdint>

namespace texts {

inline constexpr int32_t kEnglish = 0;
inline constexpr int32_t kFrench = 1;

inline bool IsKnownLangage(int32_t lang) { return lang == kEnglish || lang == kFrench; }

// Joins the lines of a multi-line text (none after the last line).
inline const QString& EndOfLine() {
  static const QString eol = QStringLiteral("\n");
  return eol;
}

struct TextRow {
  QString* target;
  const char* english;   // UTF-8
  const char* french;    // UTF-8
};

struct LinesRow {
  const char* english;
  const char* french;
};

template <typename Id>
struct CaptionRow {
  Id id;
  const char* english;
  const char* french;
};

inline QString Pick(const char* english, const char* french, int32_t lang) {
  return QString::fromUtf8(lang == kFrench ? french : english);
}

// Assigns every row's value for `lang` (0 or 1) to its target, replacing the old value.
template <std::size_t N>
void Assign(const TextRow (&rows)[N], int32_t lang) {
  for (const TextRow& r : rows) *r.target = Pick(r.english, r.french, lang);
}

// Empties every row's target, as before any language was applied.
template <std::size_t N>
void Clear(const TextRow (&rows)[N]) {
  for (const TextRow& r : rows) r.target->clear();
}

// The row whose target is `target`, or null when none is.
template <std::size_t N>
const TextRow* FindRow(const TextRow (&rows)[N], const QString* target) {
  for (const TextRow& r : rows)
    if (r.target == target) return &r;
  return nullptr;
}

// The lines for `lang`, joined by EndOfLine(): built anew, never appended to.
template <std::size_t N>
QString JoinLines(const LinesRow (&rows)[N], int32_t lang) {
  QString text;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) text += EndOfLine();
    text += Pick(rows[i].english, rows[i].french, lang);
  }
  return text;
}

template <typename Id, std::size_t N>
QString FindCaption(const CaptionRow<Id> (&rows)[N], Id id, int32_t lang) {
  if (!IsKnownLangage(lang)) return QString();
  for (const auto& r : rows)
    if (r.id == id) return Pick(r.english, r.french, lang);
  return QString();
}

}  // namespace texts
