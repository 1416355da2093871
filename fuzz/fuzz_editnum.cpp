// The numeric field as a person uses it: a text written, pasted or typed key by key,
// then committed by the program (OK), by Return or Enter, or by leaving the field with
// Tab, in the decimal and whole-number fields of the program's dialogs, in English and
// in French. After each commit the field's text, value, message, focus, ValueChange and
// the Return that goes on to the window are checked against the reading rule, stated
// here on its own:
// - a text that is the text last accepted changes nothing;
// - a text with exactly one comma and no point reads with the comma as the point;
// - a number is blanks, an optional sign, digits with an optional point and fraction
//   (at least one digit), an optional exponent (e or E, optional sign, digits), blanks,
//   and its value is finite;
// - a whole-number field takes no point and no comma, and only whole values: an
//   exponent is fine when the number it writes is whole, and the field then shows the
//   integer;
// - anything else is refused ("Please enter a number." / "... a whole number."), and
//   the last accepted text comes back;
// - a number beyond a bound is brought to that bound and the message names the bound;
// - within the bounds the text stays as written and its number is the value.
//
// Input: byte 0 chooses the field (bits 0-2) and the language (bit 3); byte 1 the way
// each of up to four rounds commits (two bits a round: the program, Return, Enter,
// Tab); byte 2 the way each round's text gets in (two bits a round: written by the
// program, pasted, typed key by key); the rest holds the rounds' texts, separated by
// line feeds.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <locale.h>
#include <stdlib.h>

#include "fuzz_env.h"
#include "numfields/EditNum.h"
#include "platform/MsgBox.h"

namespace {

struct FieldKind {
  const char* name;
  bool whole;
  bool hasMin, hasMax;
  double min, max;
  const char* format;
  double start;
  // The texts the format gives for the start value and for the two bounds in force
  // (the whole-number range's ends when a whole-number field has no bound).
  const char* startText;
  const char* minText;
  const char* maxText;
};

// The fields of the parameters, scan and preferences dialogs, and two without bounds.
const FieldKind kKinds[8] = {
    {"Omega", false, true, true, 0.01, 10, "###.00", 1.01, "1.01", ".01", "10.00"},
    {"Position", false, true, true, -10, 10, "+##.00", 1.0, "+1.00", "-10.00", "+10.00"},
    {"VMin", false, true, true, -1000, -0.1, "+###.00", -3.14, "-3.14", "-1000.00", "-.10"},
    {"TMax", true, true, true, 1, 10000, "####", 2000, "2000", "1", "10000"},
    {"NSamples", true, true, true, 2, 51, "##", 3, "3", "2", "51"},
    {"Length", false, true, true, 50, 200, "###.0", 109, "109.0", "50.0", "200.0"},
    {"free decimal", false, false, false, 0, 0, "##.00", 0.5, ".50", "", ""},
    {"free whole", true, false, false, 0, 0, "####", 7, "7", "-2147483648", "2147483647"},
};

struct Texts {
  const char* notANumber;
  const char* notWhole;
  const char* below;
  const char* above;
  const char* title;
};
const Texts kTexts[2] = {
    {"Please enter a number.", "Please enter a whole number.", "This value should be greater than ",
     "This value should be less than ", "Warning!"},
    {"Veuillez entrer un nombre.", "Veuillez entrer un nombre entier.",
     "Cette valeur doit \u00eatre sup\u00e9rieure \u00e0 ", "Cette valeur doit \u00eatre inf\u00e9rieure \u00e0 ",
     "Attention!"},
};

enum class Reading { Number, NotWhole, NotANumber };

// The reading rule (see the head of this file).
Reading ReadByRule(const QString& s, bool whole, double* value) {
  static const QRegularExpression numeral(QStringLiteral(
      "\\A[ \\t]*([+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)[ \\t]*\\z"));
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  QString t = s;
  if (s.count(u',') == 1 && !s.contains(u'.')) t.replace(u',', u'.');
  const QRegularExpressionMatch m = numeral.match(t);
  if (!m.hasMatch()) return Reading::NotANumber;
  const double x = strtod_l(m.captured(1).toLatin1().constData(), nullptr, cLocale);
  if (!std::isfinite(x)) return Reading::NotANumber;
  if (whole && (s.contains(u'.') || s.contains(u',') || x != std::floor(x))) return Reading::NotWhole;
  *value = x;
  return Reading::Number;
}

bool IsNumberKey(QChar c) {
  return (c >= u'0' && c <= u'9') || QStringLiteral("+-.,eE \t").contains(c);
}

// The window: the field, a second field to leave it for, and a count of the Return and
// Enter keys that reach the window.
struct Window : QWidget {
  EditNum* field = new EditNum(this);
  QLineEdit* next = new QLineEdit(this);
  int returns = 0;
  Window() {
    resize(220, 80);
    field->setGeometry(10, 10, 120, 24);
    next->setGeometry(10, 44, 120, 24);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ++returns;
    QWidget::keyPressEvent(e);
  }
};

Window* window = nullptr;

void Type(QWidget* w, QChar c) {
  const int key = c.unicode() >= 0x20 && c.unicode() < 0x7f ? c.toUpper().unicode() : int(Qt::Key_unknown);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
  QApplication::sendEvent(w, &release);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeFuzzApplication();
  window = new Window();
  window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  if (!QTest::qWaitForWindowActive(window)) {
    std::fprintf(stderr, "the field's window never became active\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const FieldKind& kind = kKinds[data[0] & 7];
  const int langage = (data[0] >> 3) & 1;
  const Texts& words = kTexts[langage];
  EditNum* field = window->field;
  field->CanChange = false;
  field->Value = kind.start;
  field->HasMinimum = kind.hasMin;
  field->MinValue = kind.min;
  field->HasMaximum = kind.hasMax;
  field->MaxValue = kind.max;
  field->OnlyInteger = kind.whole;
  field->SilentMode = false;
  field->Langage = langage;
  field->formatStr = QString::fromLatin1(kind.format);
  field->InitField();
  FUZZ_CHECK(field->text() == QLatin1String(kind.startText));

  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  int changes = 0;
  const QMetaObject::Connection counting =
      QObject::connect(field, &EditNum::ValueChange, [&changes](EditNum*) { ++changes; });

  // What the field stands for: its text as last accepted and its value.
  QString okText = QString::fromLatin1(kind.startText);
  double value = kind.start;
  const double lo = kind.hasMin ? kind.min : kind.whole ? -2147483648.0 : -INFINITY;
  const double hi = kind.hasMax ? kind.max : kind.whole ? 2147483647.0 : INFINITY;

  const QByteArray rest(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));
  const QList<QByteArray> parts = rest.split('\n');
  for (int round = 0; round < 4 && round < parts.size(); ++round) {
    const int commitWay = (data[1] >> (2 * round)) & 3;
    const int entryWay = (data[2] >> (2 * round)) & 3;
    const QString input = QString::fromUtf8(parts[round]).left(200);
    field->setFocus(Qt::OtherFocusReason);
    FUZZ_CHECK(field->text() == okText);

    // The text goes in. While it is edited nothing is read and nothing is taken.
    QString expectedEdit;
    if (entryWay == 1) {
      // A paste: taken whole when every character is one numbers are written with.
      field->selectAll();
      field->insert(input);
      expectedEdit = std::all_of(input.begin(), input.end(), IsNumberKey) ? input : okText;
    } else if (entryWay == 2 && input.size() <= 40) {
      // Typed over the selected text: every number key is kept, every other key dropped.
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QString kept;
      for (QChar c : input) {
        if (c == u'\t' || c.unicode() < 0x20 || c.unicode() == 0x7f) continue;   // not keys that type
        Type(field, c);
        if (IsNumberKey(c)) kept += c;
      }
      expectedEdit = kept.isEmpty() ? okText : kept;
    } else {
      field->SetText(input);
      expectedEdit = input;
    }
    FUZZ_CHECK(field->text() == expectedEdit);
    FUZZ_CHECK(field->Value == value);
    FUZZ_CHECK(changes == 0 && boxes.shown.empty());

    // What the commit has to make of it.
    const QString s = field->text();
    enum { Kept, Accepted, Corrected, Refused } outcome = Accepted;
    QString wantText = s, wantMessage;
    double wantValue = value;
    double x = 0.0;
    if (s == okText) {
      outcome = Kept;
    } else {
      const Reading r = ReadByRule(s, kind.whole, &x);
      if (r != Reading::Number) {
        outcome = Refused;
        wantText = okText;
        wantMessage = QString::fromUtf8(r == Reading::NotWhole ? words.notWhole : words.notANumber);
      } else if (x < lo) {
        outcome = Corrected;
        wantText = QString::fromLatin1(kind.minText);
        wantValue = lo;
        wantMessage = QString::fromUtf8(words.below) + wantText + QStringLiteral(".");
      } else if (x > hi) {
        outcome = Corrected;
        wantText = QString::fromLatin1(kind.maxText);
        wantValue = hi;
        wantMessage = QString::fromUtf8(words.above) + wantText + QStringLiteral(".");
      } else {
        wantValue = x;
        if (kind.whole && (s.contains(u'e') || s.contains(u'E')))
          wantText = QString::number(static_cast<qint64>(x));
      }
    }
    const bool attention = outcome == Corrected || outcome == Refused;

    // The commit.
    const int returnsBefore = window->returns;
    switch (commitWay) {
      case 0: {
        const EditNum::Outcome o = field->Commit();
        FUZZ_CHECK(o == (outcome == Kept       ? EditNum::Outcome::Kept
                         : outcome == Accepted ? EditNum::Outcome::Accepted
                         : outcome == Corrected ? EditNum::Outcome::Corrected
                                                : EditNum::Outcome::Refused));
        break;
      }
      case 1:
      case 2:
        QTest::keyClick(field, commitWay == 1 ? Qt::Key_Return : Qt::Key_Enter);
        // Only a text that stands goes on to the window (its default button).
        FUZZ_CHECK(window->returns == returnsBefore + (attention ? 0 : 1));
        if (attention) FUZZ_CHECK(field->hasFocus() && field->selectedText() == field->text());
        break;
      default:
        QTest::keyClick(field, Qt::Key_Tab);
        QCoreApplication::processEvents();
        // A text to look at again takes the focus back, its whole text selected.
        if (attention) {
          FUZZ_CHECK(field->hasFocus() && field->selectedText() == field->text());
        } else {
          FUZZ_CHECK(window->next->hasFocus());
        }
        break;
    }

    FUZZ_CHECK(field->text() == wantText);
    FUZZ_CHECK(field->LastOkStr == wantText);
    FUZZ_CHECK(field->Value == wantValue);
    FUZZ_CHECK(changes == (outcome == Accepted || outcome == Corrected ? 1 : 0));
    if (wantMessage.isEmpty()) {
      FUZZ_CHECK(boxes.shown.empty());
    } else {
      FUZZ_CHECK(boxes.shown.size() == 1);
      FUZZ_CHECK(boxes.shown[0].text == wantMessage);
      FUZZ_CHECK(boxes.shown[0].code == platform::kMsgCaution);
      FUZZ_CHECK(boxes.shown[0].title == QString::fromUtf8(words.title));
    }
    // What the field shows is what it holds, and within its bounds.
    double shown = 0.0;
    FUZZ_CHECK(ReadByRule(field->text(), kind.whole, &shown) == Reading::Number);
    FUZZ_CHECK(shown == field->Value);
    FUZZ_CHECK(field->Value >= lo && field->Value <= hi);
    // A second commit has nothing left to do.
    FUZZ_CHECK(field->Commit() == EditNum::Outcome::Kept);
    FUZZ_CHECK(boxes.shown.size() == (wantMessage.isEmpty() ? 0u : 1u));

    okText = wantText;
    value = wantValue;
    changes = 0;
    boxes.shown.clear();
  }
  QObject::disconnect(counting);
  return 0;
}
