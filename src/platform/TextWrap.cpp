#include "platform/TextWrap.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace platform {

namespace {
// How wide a line's ink reaches: its advance, and the part of its last glyph that
// stands out beyond it (an italic or smoothed edge), which would be cut at the width.
qreal InkWidth(const QString& line, const QFontMetricsF& metrics) {
  const qreal advance = metrics.horizontalAdvance(line);
  if (line.isEmpty()) return advance;
  return advance - std::min<qreal>(0.0, metrics.rightBearing(line.back()));
}
}  // namespace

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
      } else if (InkWidth(paragraph.mid(start, j - start), metrics) <= width) {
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

namespace {

// The font one step smaller than `f`: a point smaller, or a pixel for a font sized in
// pixels.
QFont OneSizeSmaller(QFont f) {
  if (f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF() - 1.0);
  else
    f.setPixelSize(f.pixelSize() - 1);
  return f;
}

qreal SizeOf(const QFont& f) { return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize(); }

}  // namespace

int WrapAtBlanksLabel::LinesHeight(const QStringList& lines, const QFont& font) const {
  const QFontMetrics metrics(font, const_cast<WrapAtBlanksLabel*>(this));
  // Measured as they are drawn: the lines one under the other, none wrapped again.
  return metrics.boundingRect(QRect(0, 0, TextRect().width(), 1 << 20), Qt::AlignLeft, lines.join(u'\n'))
      .height();
}

QFont WrapAtBlanksLabel::SmallestFont(qreal part) const {
  // Smaller, as long as the text stays readable beside the window's other texts.
  const qreal smallest = SizeOf(font()) * part;
  QFont f = font();
  while (SizeOf(f) - 1 >= smallest && SizeOf(f) > 1) f = OneSizeSmaller(f);
  return f;
}

int WrapAtBlanksLabel::HeightForWholeText() const {
  const QFont f = SmallestFont(smallestPart_);
  const QStringList lines =
      WrapAtBlanks(text(), QFontMetricsF(f, const_cast<WrapAtBlanksLabel*>(this)), TextRect().width());
  return (lines.isEmpty() ? 0 : LinesHeight(lines, f)) + height() - TextRect().height();
}

void WrapAtBlanksLabel::SetSmallestSize(qreal part) {
  smallestPart_ = std::clamp<qreal>(part, 0.1, 1.0);
  update();
}

void WrapAtBlanksLabel::SetHomeLines(int lines) {
  homeLines_ = std::max(0, lines);
  update();
}

QRect WrapAtBlanksLabel::HomeRect() const {
  QRect r = TextRect();
  if (homeLines_ <= 0) return r;
  // The rows of that many lines in the label's font, as Qt lays them out.
  QString probe = QStringLiteral("Ag");
  for (int k = 1; k < homeLines_; ++k) probe += QStringLiteral("\nAg");
  const int rows = QFontMetrics(font(), const_cast<WrapAtBlanksLabel*>(this))
                       .boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, probe)
                       .height();
  if (rows < r.height()) r.setTop(r.bottom() + 1 - rows);
  return r;
}

WrapAtBlanksLabel::Shown WrapAtBlanksLabel::WholeIn(const QRect& r, qreal smallestPart) const {
  Shown shown;
  shown.rect = r;
  shown.font = font();
  shown.lines = WrapAtBlanks(text(), QFontMetricsF(shown.font, const_cast<WrapAtBlanksLabel*>(this)), r.width());
  if (shown.lines.isEmpty() || LinesHeight(shown.lines, shown.font) <= r.height()) return shown;
  const qreal smallest = SizeOf(SmallestFont(smallestPart));
  for (QFont f = font(); SizeOf(f) > smallest;) {
    f = OneSizeSmaller(f);
    shown.font = f;
    shown.lines = WrapAtBlanks(text(), QFontMetricsF(f, const_cast<WrapAtBlanksLabel*>(this)), r.width());
    if (LinesHeight(shown.lines, f) <= r.height()) return shown;
  }
  shown.whole = false;
  return shown;
}

WrapAtBlanksLabel::Shown WrapAtBlanksLabel::ShownText() const {
  const QRect r = TextRect();
  // Where the usual texts have always been drawn, and as they were, when the text shows
  // whole there.
  if (const QRect home = HomeRect(); home != r) {
    const Shown shown = WholeIn(home, kUsualSmallestPart);
    if (shown.whole) return shown;
  }
  Shown shown = WholeIn(r, smallestPart_);
  if (shown.whole) return shown;
  // Too little room even so: the lines that fit, at least one, the last one cut.
  const QStringList all = shown.lines;
  while (shown.lines.size() > 1 && LinesHeight(shown.lines, shown.font) > r.height())
    shown.lines.removeLast();
  const qsizetype last = shown.lines.size() - 1;
  const QFontMetrics metrics(shown.font, const_cast<WrapAtBlanksLabel*>(this));
  const QString ellipsis(QChar(0x2026));
  // The rest of the text from the last line shown on, cut at the label's width so that
  // the ellipsis shows; a last line that holds nothing but it still begins with the text.
  QString cut = metrics.elidedText(all.mid(last).join(u' '), Qt::ElideRight, r.width());
  if (!cut.endsWith(ellipsis)) cut += ellipsis;
  if (cut == ellipsis) cut = all[last].left(1) + ellipsis;
  shown.lines[last] = cut;
  return shown;
}

void WrapAtBlanksLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  const Shown shown = ShownText();
  if (shown.lines.isEmpty()) return;
  int align = QStyle::visualAlignment(layoutDirection(), alignment());
  // Cut lines show the text's beginning.
  if (!shown.whole) align = (align & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
  painter.setFont(shown.font);
  // The lines' own ends of line, no wrapping of the painter's.
  style()->drawItemText(&painter, shown.rect, align, palette(), isEnabled(), shown.lines.join(u'\n'),
                        foregroundRole());
}

bool WrapAtBlanksLabel::event(QEvent* e) {
  // The whole text as the tooltip, only while part of it is not shown.
  if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    if (!ShownText().whole) {
      QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
    } else {
      QToolTip::hideText();
      e->ignore();
    }
    return true;
  }
  return QLabel::event(e);
}

}  // namespace platform
