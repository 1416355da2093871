/*
 * Implements a pixel-exact drawing surface over a Qt paint device: each drawing call opens or
 * reuses one QPainter through Painter(), and does nothing when that returns null. Pen and font are
 * set on the painter only when they differ from what was last applied, and opening a new painter
 * clears that record so the first use sets them again. Outlines and ovals too small to have an
 * inside become filled rectangles, and filled ovals are built from cached row spans. Text
 * measurement uses the same font as drawing, so measured widths match drawn text.
 */
#include "platform/Graphics.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <vector>

namespace platform {

namespace {
// True for images, widgets and pixmaps, whose pixels the layouts treat as points, so CurrentFont
// uses TextSize as the pixel size directly.
bool PixelsArePoints(const QPaintDevice* d) {
  const int t = d->devType();
  return t == QInternal::Image || t == QInternal::Widget || t == QInternal::Pixmap;
}
}  // namespace

Graphics::Graphics(QPaintDevice* device) : device_(device) {}

// Ends the open painter, if any, so painting on the device is finished when the surface goes away.
Graphics::~Graphics() { Flush(); }

int Graphics::Width() const { return device_ ? device_->width() : 0; }
int Graphics::Height() const { return device_ ? device_->height() : 0; }

QFont Graphics::CurrentFont() const {
  QFont f = QGuiApplication::font();
  if (!TextFont.isEmpty() && TextFont != QLatin1String("System")) f.setFamilies({TextFont});
  if (TextSize > 0) {
    if (!device_ || PixelsArePoints(device_)) {
      f.setPixelSize(TextSize);
    } else {
      // Example: TextSize 12 on a 300 dpi device gives lround(12 * 300 / 72) = 50 pixels; the max
      // keeps a tiny size at one pixel or more.
      f.setPixelSize(std::max(1, int(std::lround(TextSize * device_->logicalDpiY() / 72.0))));
    }
  }
  f.setBold(Bold);
  f.setItalic(Italic);
  return f;
}

QPainter* Graphics::Painter() {
  if (!painter_) {
    // A device already being painted on cannot be begun by a second painter, so drawing is skipped
    // until it is free.
    if (!device_ || device_->paintingActive()) return nullptr;
    auto p = std::make_unique<QPainter>();
    if (!p->begin(device_)) return nullptr;
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->setBrush(Qt::NoBrush);
    painter_ = std::move(p);
    // An invalid colour means no pen applied yet, so ApplyPen sets the pen on the new painter even
    // if ForeColor is unchanged.
    appliedPen_ = QColor();
    fontApplied_ = false;
  }
  return painter_.get();
}

void Graphics::ApplyPen(const QColor& c) {
  // Skips only when the same valid colour is already set; an invalid colour is set every time.
  if (appliedPen_ == c && appliedPen_.isValid()) return;
  QPen pen(c, 0);  // cosmetic, one pixel at any scale
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter_->setPen(pen);
  appliedPen_ = c;
}

void Graphics::ApplyFont() {
  const QFont f = CurrentFont();
  // CurrentFont is rebuilt on each call, so any change to TextFont, TextSize, Bold or Italic since
  // the last text reaches the painter.
  if (fontApplied_ && f == appliedFont_) return;
  painter_->setFont(f);
  appliedFont_ = f;
  fontApplied_ = true;
}

void Graphics::Flush() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
  if (!Painter()) return;
  ApplyPen(ForeColor);
  if (x1 == x2 && y1 == y2)
    painter_->drawPoint(x1, y1);
  else
    painter_->drawLine(x1, y1, x2, y2);
}

void Graphics::DrawRect(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0 || !Painter()) return;
  if (width <= 2 || height <= 2) {  // no inside: the outline is the whole rectangle
    painter_->fillRect(QRect(x, y, width, height), ForeColor);
    return;
  }
  ApplyPen(ForeColor);
  painter_->setBrush(Qt::NoBrush);
  // A one-pixel pen outlining a rectangle of width - 1 by height - 1 covers exactly width by
  // height pixels, from x to x + width - 1.
  painter_->drawRect(QRect(x, y, width - 1, height - 1));
}

void Graphics::FillRect(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0 || !Painter()) return;
  painter_->fillRect(QRect(x, y, width, height), ForeColor);
}

void Graphics::DrawOval(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0 || !Painter()) return;
  if (width <= 2 || height <= 2) {
    painter_->fillRect(QRect(x, y, width, height), ForeColor);
    return;
  }
  ApplyPen(ForeColor);
  painter_->setBrush(Qt::NoBrush);
  // As in DrawRect, the ellipse's box is one pixel smaller so the pen stays within x .. x + width
  // - 1 and y .. y + height - 1.
  painter_->drawEllipse(QRect(x, y, width - 1, height - 1));
}

// Row by row: a pixel is inside when its centre lies inside the ellipse inscribed
// in the rectangle. Exact, symmetric, and small dots come out as full squares
// (1x1 to 3x3), so every dot of a plot shows. Rows with the same span are merged
// into one rectangle, and the shape of the last size used is kept: plots draw
// millions of dots of one size.
namespace {
const std::vector<QRect>& OvalRects(int width, int height) {
  static int cachedW = -1, cachedH = -1;
  static std::vector<QRect> rects;
  // Only the last size is kept; the returned reference is rebuilt in place by the next call with
  // another size.
  if (width == cachedW && height == cachedH) return rects;
  rects.clear();
  const double a = width / 2.0, b = height / 2.0;
  for (int j = 0; j < height; ++j) {
    // Example for 5 by 5: a = b = 2.5; row 0 gives dy = -0.8, t = 0.36, half = 1.5, so i0 =
    // ceil(0.5) = 1 and i1 = floor(3.5) = 3, pixels 1 to 3.
    const double dy = (j + 0.5 - b) / b;
    const double t = 1.0 - dy * dy;
    if (t < 0.0) continue;
    const double half = a * std::sqrt(t);
    // Pixels i with a - half <= i + 0.5 <= a + half.
    const int i0 = std::max(int(std::ceil(a - half - 0.5)), 0);
    const int i1 = std::min(int(std::floor(a + half - 0.5)), width - 1);
    if (i1 < i0) continue;
    if (!rects.empty() && rects.back().left() == i0 && rects.back().right() == i1 &&
        rects.back().bottom() == j - 1)
      rects.back().setBottom(j);
    else
      rects.emplace_back(i0, j, i1 - i0 + 1, 1);
  }
  cachedW = width;
  cachedH = height;
  return rects;
}
}  // namespace

void Graphics::FillOval(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0 || !Painter()) return;
  // Dots up to 3 by 3 are drawn as full squares; a 3 by 5 oval still goes through the row spans.
  if (width <= 3 && height <= 3) {
    painter_->fillRect(QRect(x, y, width, height), ForeColor);
    return;
  }
  for (const QRect& r : OvalRects(width, height)) painter_->fillRect(r.translated(x, y), ForeColor);
}

void Graphics::DrawString(const QString& text, int x, int baselineY) {
  if (text.isEmpty() || !Painter()) return;
  ApplyPen(ForeColor);
  ApplyFont();
  painter_->drawText(QPoint(x, baselineY), text);
}

void Graphics::DrawRotatedString(const QString& text, double x, double y, double angle) {
  if (text.isEmpty() || !Painter()) return;
  ApplyPen(ForeColor);
  ApplyFont();
  painter_->save();
  painter_->translate(x, y);
  // Radians become degrees, negated because Qt's rotate turns clockwise when y grows downwards;
  // save and restore keep the turn from reaching later drawing.
  painter_->rotate(-angle * 180.0 / 3.14159265358979323846);  // y grows downwards
  painter_->drawText(QPointF(0.0, 0.0), text);
  painter_->restore();
}

void Graphics::DrawPicture(const QImage& picture, int x, int y) {
  if (picture.isNull() || !Painter()) return;
  painter_->drawImage(QPoint(x, y), picture);
}

void Graphics::DrawPicture(const QImage& picture, int x, int y, int width, int height) {
  if (picture.isNull() || width <= 0 || height <= 0 || !Painter()) return;
  // At the picture's own size it is drawn without scaling.
  if (width == picture.width() && height == picture.height())
    painter_->drawImage(QPoint(x, y), picture);
  else
    painter_->drawImage(QRect(x, y, width, height), picture);
}

void Graphics::DrawPicture(const QImage& picture, int x, int y, int width, int height, int srcX, int srcY,
                           int srcWidth, int srcHeight) {
  if (picture.isNull() || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0 || !Painter()) return;
  painter_->drawImage(QRect(x, y, width, height), picture, QRect(srcX, srcY, srcWidth, srcHeight));
}

void Graphics::SetPixel(int x, int y, QColor c) {
  if (!Painter()) return;
  painter_->fillRect(QRect(x, y, 1, 1), c);
}

int Graphics::StringWidth(const QString& text) {
  // Passing the device makes the metrics follow its resolution, matching the pixel size
  // CurrentFont chose for it.
  return QFontMetrics(CurrentFont(), device_).horizontalAdvance(text);
}

int Graphics::TextHeight() { return QFontMetrics(CurrentFont(), device_).height(); }

int Graphics::TextAscent() { return QFontMetrics(CurrentFont(), device_).ascent(); }

}  // namespace platform
