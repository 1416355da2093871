#pragma once
// Checks of what a label that breaks its text at blanks draws: the label of lines it
// should match, and where its ink lies.
#include <QImage>
#include <QLabel>
#include <QRect>
#include <ostream>

#include "platform/TextWrap.h"

// The dark pixels of `image` outside `r`: the ink of text drawn where it should not be.
inline int InkOutside(const QImage& image, const QRect& r) {
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += !r.contains(x, y) && qGray(image.pixel(x, y)) < 160;
  return dark;
}

// The smallest rectangle that holds every dark pixel of `image` (those InkOutside counts);
// an empty one when there are none.
inline QRect InkRect(const QImage& image) {
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 160) ink |= QRect(x, y, 1, 1);
  return ink;
}

// A rectangle as failures show it: x, y, width, height.
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

// What a plain label beside `label` draws of `shown` (lines that `label` shows, in their
// font) in the rectangle it shows them in, with `label`'s alignment (from the top when the
// lines are cut, as `label` draws them), background and style: what `label` should draw
// there.
inline QImage PlainLabelDrawing(const platform::WrapAtBlanksLabel& label,
                                const platform::WrapAtBlanksLabel::Shown& shown) {
  QLabel plain(label.parentWidget());
  plain.setFont(shown.font);
  plain.setAlignment(shown.whole ? label.alignment()
                                 : (label.alignment() & ~Qt::AlignVertical_Mask) | Qt::AlignTop);
  plain.setAutoFillBackground(label.autoFillBackground());
  plain.setStyleSheet(label.styleSheet());
  plain.setGeometry(shown.rect.translated(label.pos()));
  plain.setText(shown.lines.join(u'\n'));
  plain.show();
  return plain.grab().toImage();
}
