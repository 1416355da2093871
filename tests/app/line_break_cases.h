#pragma once
// The information lines that the printing and saving tests lay out at every band width:
// few enough to lay each one out at every width, yet between them every way the lines
// of the runs can be broken.
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "line_breaks.h"

// Every place where `text` can be broken between words, or where its first or last line
// ends: each first word, each pair of neighbouring words with the blanks between them,
// each last word.
inline QSet<QString> BreakPlaces(const QString& text) {
  QSet<QString> places;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && text[i] == u' ') ++i;
  const QString leading = text.left(i);
  // Each word, and the blanks after it (none after the last, unless the text ends so).
  QStringList words, after;
  while (i < n) {
    qsizetype j = i;
    while (j < n && text[j] != u' ') ++j;
    qsizetype k = j;
    while (k < n && text[k] == u' ') ++k;
    words << text.mid(i, j - i);
    after << text.mid(j, k - j);
    i = k;
  }
  if (words.isEmpty()) return places;
  places.insert(u'^' + leading + words.first());
  for (qsizetype k = 0; k + 1 < words.size(); ++k)
    places.insert(words[k] + u'|' + after[k] + u'|' + words[k + 1]);
  places.insert(words.last() + after.last() + u'$');
  return places;
}

// Of `lines`, the fewest (as a greedy choice finds them) that between them hold every
// break place of all: each line kept is the one that adds the most places not yet held,
// the first in `lines` on a tie. A place that only one line has keeps that line.
inline std::vector<InformationLine> LinesWithEveryBreakPlace(const std::vector<InformationLine>& lines) {
  std::vector<QSet<QString>> places;
  QSet<QString> left;
  for (const InformationLine& l : lines) {
    places.push_back(BreakPlaces(l.text));
    left.unite(places.back());
  }
  std::vector<InformationLine> kept;
  while (!left.isEmpty()) {
    size_t best = 0;
    qsizetype most = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
      const qsizetype adds = QSet<QString>(places[i]).intersect(left).size();
      if (adds > most) {
        most = adds;
        best = i;
      }
    }
    kept.push_back(lines[best]);
    left.subtract(places[best]);
  }
  return kept;
}
