#pragma once
// Checks of a text laid out in lines, as the information line is in the window, on the
// printed page and in the saved picture: broken at blanks only, every line fitting.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <vector>

#include "texts/SabirTarvelo.h"

// Success when `lines` are `text` cut at blanks only: each line the next piece of the
// text, each break on one or more blanks (which the lines leave out), nothing else left
// out or added. A break inside a number ("-." | "6707") or a name ("dx/" | "dt(t=0)")
// fails, and says where it is.
inline ::testing::AssertionResult BrokenAtBlanksOnly(const QString& text, const QStringList& lines) {
  qsizetype pos = 0;
  for (qsizetype k = 0; k < lines.size(); ++k) {
    const QString& line = lines[k];
    if (line.isEmpty()) return ::testing::AssertionFailure() << "line " << k << " is empty";
    if (k > 0) {
      if (pos >= text.size() || text[pos] != u' ')
        return ::testing::AssertionFailure()
               << "line " << k << " breaks the text inside a word: \"" << lines[k - 1].toStdString()
               << "\" | \"" << line.toStdString() << "\"";
      while (pos < text.size() && text[pos] == u' ') ++pos;
    }
    if (text.mid(pos, line.size()) != line)
      return ::testing::AssertionFailure() << "line " << k << " \"" << line.toStdString()
                                           << "\" is not the text's next piece \""
                                           << text.mid(pos, line.size()).toStdString() << "\"";
    pos += line.size();
  }
  while (pos < text.size() && text[pos] == u' ') ++pos;
  if (pos != text.size())
    return ::testing::AssertionFailure() << "the lines leave out \"" << text.mid(pos).toStdString() << "\"";
  return ::testing::AssertionSuccess();
}

// Success when every line is at most `width` wide in `metrics`, but for a line of one
// word (a word wider than the width stands alone rather than being cut).
inline ::testing::AssertionResult EachLineFits(const QStringList& lines, const QFontMetricsF& metrics,
                                               qreal width) {
  for (qsizetype k = 0; k < lines.size(); ++k) {
    const qreal w = metrics.horizontalAdvance(lines[k]);
    if (w > width && lines[k].contains(u' '))
      return ::testing::AssertionFailure() << "line " << k << " \"" << lines[k].toStdString() << "\" is "
                                           << w << " wide, more than " << width;
  }
  return ::testing::AssertionSuccess();
}

// The information lines the runs write at the default parameters, in English (0) and
// French (1): a first trajectory from x(t=0) = -2.5, dx/dt(t=0) = .5, then 2 x 2 scans
// of a view 0.007 wide and of one 1e-7 wide. The window's test checks that the runs
// write them; the printing and saving tests lay them out.
struct InformationLine {
  int langage;
  const char* run;
  QString text;
};
inline std::vector<InformationLine> RealInformationLines() {
  const QString step[] = {QStringLiteral(" periods, step = "), QString::fromUtf8(" périodes, pas = ")};
  std::vector<InformationLine> out;
  for (int langage : {0, 1}) {
    const QString head = "f = +1.01000, epsilon = +.10000, Tmax = +2000" + step[langage] + "6.22098e-2";
    out.push_back({langage, "first trajectory", head + " x(t=0) = -2.50 dx/dt(t=0) = .50"});
    out.push_back({langage, "scan of a view 0.007 wide",
                   head + ", +.6417 < x(t=0) < +.6487, -.6707 < dx/dt(t=0) < -.6637"});
    out.push_back({langage, "scan of a view 1e-7 wide",
                   head + ", +.64528618 < x(t=0) < +.64528628, -.67070000 < dx/dt(t=0) < -.67069990"});
  }
  return out;
}

// The lines that runs ending before their final time write, in English (0) and French
// (1), with the most digits their numbers take: every way a first trajectory or a scan
// can end early (a 51 x 51 scan of the deepest view above, 2601 trajectories), each
// followed or not by trajectories added later and cut short, every way they can be,
// and a run that ran its course followed by such added trajectories. The words are the
// program's own, in the line's language. The printing and saving tests lay them out too.
inline std::vector<InformationLine> StoppedInformationLines() {
  using SabirTarvelo::InLangage;
  const QString step[] = {QStringLiteral(" periods, step = "), QString::fromUtf8(" périodes, pas = ")};
  std::vector<InformationLine> out;
  for (int langage : {0, 1}) {
    auto word = [langage](const QString& text) { return InLangage(text, langage); };
    // A scan's word with its counts, an added trajectory's with its count and period.
    auto scanWord = [&](const QString& text) { return word(text).arg(QStringLiteral("1234"), QStringLiteral("2601")); };
    auto addedWord = [&](const QString& text) { return word(text).arg(QStringLiteral("999"), QStringLiteral("99999")); };
    const QString head = "f = +1.01000, epsilon = +.10000, Tmax = +99999" + step[langage] + "6.22098e-2";
    const QString trajectory = head + " x(t=0) = -2.50 dx/dt(t=0) = .50";
    const QString scan =
        head + ", +.64528618 < x(t=0) < +.64528628, -.67070000 < dx/dt(t=0) < -.67069990";
    const QString notFinite = scanWord(SabirTarvelo::StrLineScanNotFinite);
    const struct {
      const char* run;
      QString line;
    } runs[] = {
        {"first trajectory", trajectory},
        {"first trajectory stopped", trajectory + word(SabirTarvelo::StrLineTrajStopped).arg(99999)},
        {"first trajectory out of memory", trajectory + word(SabirTarvelo::StrLineTrajOutOfMemory).arg(99999)},
        {"first trajectory left the finite numbers",
         trajectory + word(SabirTarvelo::StrLineTrajNotFinite).arg(99999)},
        {"scan of a view 1e-7 wide", scan},
        {"scan of a view 1e-7 wide, some left the finite numbers", scan + notFinite},
        {"scan of a view 1e-7 wide, stopped", scan + scanWord(SabirTarvelo::StrLineScanStopped)},
        {"scan of a view 1e-7 wide, stopped, some left the finite numbers",
         scan + scanWord(SabirTarvelo::StrLineScanStopped) + notFinite},
        {"scan of a view 1e-7 wide, out of memory", scan + scanWord(SabirTarvelo::StrLineScanOutOfMemory)},
        {"scan of a view 1e-7 wide, out of memory, some left the finite numbers",
         scan + scanWord(SabirTarvelo::StrLineScanOutOfMemory) + notFinite},
    };
    const QString added[] = {
        QString(),
        addedWord(SabirTarvelo::StrLineAddedStopped),
        addedWord(SabirTarvelo::StrLineAddedOutOfMemory),
        addedWord(SabirTarvelo::StrLineAddedNotFinite),
    };
    for (const auto& run : runs)
      for (const QString& more : added)
        // A run that ran its course, with no trajectory cut short: the whole run's line.
        if (!more.isEmpty() || run.line.contains(QString::fromUtf8(" — ")))
          out.push_back({langage, run.run, run.line + more});
  }
  return out;
}

// Every line above: those of runs that ran their course, then those of runs that did not.
inline std::vector<InformationLine> AllInformationLines() {
  std::vector<InformationLine> out = RealInformationLines();
  for (InformationLine& l : StoppedInformationLines()) out.push_back(l);
  return out;
}
