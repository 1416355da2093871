#pragma once
// Checks of a text laid out in lines, as the information line is in the window, on the
// printed page and in the saved picture: broken at blanks only, every line fitting.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <vector>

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

// The longest lines that runs ending before their final time write, in English (0) and
// French (1): the line of the deepest scan above when memory ran out and trajectories
// left the finite numbers, and the first trajectory's when it stopped and trajectories
// added later were cut short. The printing and saving tests lay them out too.
inline std::vector<InformationLine> StoppedInformationLines() {
  const QString step[] = {QStringLiteral(" periods, step = "), QString::fromUtf8(" périodes, pas = ")};
  const QString scanEnd[] = {
      QString::fromUtf8(" — Out of memory: 1299 of 1326 trajectories done. — 27 of 1326 trajectories left "
                        "the finite numbers."),
      QString::fromUtf8(" — Mémoire insuffisante : 1299 trajectoires sur 1326 terminées. — 27 trajectoires "
                        "sur 1326 sorties des nombres finis.")};
  const QString trajectoryEnd[] = {
      QString::fromUtf8(" — Left the finite numbers at period 99999. — Added trajectories cut short: 999, "
                        "the last left the finite numbers at period 99999."),
      QString::fromUtf8(" — Sortie des nombres finis à la période 99999. — Trajectoires ajoutées "
                        "interrompues : 999, la dernière sortie des nombres finis à la période 99999.")};
  std::vector<InformationLine> out;
  for (int langage : {0, 1}) {
    const QString head = "f = +1.01000, epsilon = +.10000, Tmax = +99999" + step[langage] + "6.22098e-2";
    out.push_back({langage, "stopped first trajectory",
                   head + " x(t=0) = -2.50 dx/dt(t=0) = .50" + trajectoryEnd[langage]});
    out.push_back({langage, "scan of a view 1e-7 wide, out of memory",
                   head + ", +.64528618 < x(t=0) < +.64528628, -.67070000 < dx/dt(t=0) < -.67069990" +
                       scanEnd[langage]});
  }
  return out;
}

// Every line above: those of runs that ran their course, then those of runs that did not.
inline std::vector<InformationLine> AllInformationLines() {
  std::vector<InformationLine> out = RealInformationLines();
  for (InformationLine& l : StoppedInformationLines()) out.push_back(l);
  return out;
}
