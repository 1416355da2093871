#include "platform/TextWrap.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace platform {

QStringList WrapAtBlanks(const QString& text, const QFontMetricsF& metrics, qreal width) {
  QStringList lines;
  if (text.trimmed().isEmpty() && !text.contains(u'\n')) return lines;
  for (const QString& paragraph : text.split(u'\n')) {
    const qsizetype n = paragraph.size();
    // The line being filled runs from `start` to the end of its last word, `end`.
    qsizetype start = -1, end = -1;
    for (qsizetype i = 0; i < n;) {
      while (i < n && paragraph[i] == u' ') ++i;
      if (i == n) break;
      qsizetype j = i;
      while (j < n && paragraph[j] != u' ') ++j;
      // The word [i, j).
      if (start < 0) {
        // A paragraph's first word, with any blanks before it, as the text has them.
        start = 0;
        end = j;
      } else if (metrics.horizontalAdvance(paragraph.mid(start, j - start)) <= width) {
        end = j;
      } else {
        lines << paragraph.mid(start, end - start);
        start = i;
        end = j;
      }
      i = j;
    }
    lines << (start < 0 ? QString() : paragraph.mid(start, end - start));
  }
  return lines;
}

WrapAtBlanksLabel::WrapAtBlanksLabel(QWidget* parent) : QLabel(parent) {}

QRect WrapAtBlanksLabel::TextRect() const {
  const int m = margin();
  return contentsRect().adjusted(m, m, -m, -m);
}

QStringList WrapAtBlanksLabel::Lines() const {
  return WrapAtBlanks(text(), QFontMetricsF(font(), const_cast<WrapAtBlanksLabel*>(this)),
                      TextRect().width());
}

QStringList WrapAtBlanksLabel::ShownLines() const { return Fit(Lines()); }

QStringList WrapAtBlanksLabel::Fit(QStringList lines) const {
  const QRect r = TextRect();
  const QFontMetrics metrics(font(), const_cast<WrapAtBlanksLabel*>(this));
  // Measured as they are drawn: the lines one under the other, none wrapped again.
  while (lines.size() > 1 &&
         metrics.boundingRect(QRect(0, 0, r.width(), 1 << 20), Qt::AlignLeft, lines.join(u'\n'))
                 .height() > r.height())
    lines.removeLast();
  return lines;
}

void WrapAtBlanksLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  const QStringList all = Lines();
  const QStringList shown = Fit(all);
  if (shown.isEmpty()) return;
  int align = QStyle::visualAlignment(layoutDirection(), alignment());
  // Cut lines show the text's beginning.
  if (shown.size() < all.size()) align = (align & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
  // The lines' own ends of line, no wrapping of the painter's.
  style()->drawItemText(&painter, TextRect(), align, palette(), isEnabled(), shown.join(u'\n'),
                        foregroundRole());
}

}  // namespace platform
