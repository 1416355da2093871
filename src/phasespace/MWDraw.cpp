#include "phasespace/MWDraw.h"

#include <cmath>
#include <cstdlib>

namespace phasespace {

namespace {
bool Near(int32_t v) { return v > -kFarAway && v < kFarAway; }
}  // namespace

void SafeLine(platform::Graphics& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!Near(x1) || !Near(y1) || !Near(x2) || !Near(y2)) return;
  g.DrawLine(x1, y1, x2, y2);
}

void SafeString(platform::Graphics& g, const QString& text, int32_t x, int32_t baselineY) {
  if (!Near(x) || !Near(baselineY)) return;
  g.DrawString(text, x, baselineY);
}

QColor HueColor(double h) {
  if (!std::isfinite(h)) h = 0.0;
  double h6 = h * 6.0;
  h6 = std::fmod(h6, 6.0);
  if (h6 < 0.0) h6 += 6.0;
  const int sector = static_cast<int>(std::floor(h6)) % 6;
  const double f = h6 - std::floor(h6);
  const double up = f, down = 1.0 - f;
  double r = 0, gr = 0, b = 0;
  switch (sector) {
    case 0: r = 1; gr = up; b = 0; break;
    case 1: r = down; gr = 1; b = 0; break;
    case 2: r = 0; gr = 1; b = up; break;
    case 3: r = 0; gr = down; b = 1; break;
    case 4: r = up; gr = 0; b = 1; break;
    default: r = 1; gr = 0; b = down; break;
  }
  auto byte = [](double c) { return static_cast<int>(std::lround(c * 255.0)); };
  return QColor(byte(r), byte(gr), byte(b));
}

void DotStamper::Fill(platform::Graphics& g, QImage& picture, int32_t x, int32_t y,
                      int32_t size) {
  if (size <= 0) return;
  if (size > 64 || picture.format() != QImage::Format_RGB32) {
    g.FillOval(x, y, size, size);
    return;
  }
  if (size != size_) {
    // Learn the shape from the surface's own ellipse fill.
    const int margin = 4;
    QImage scratch(size + 2 * margin, size + 2 * margin, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    {
      platform::Graphics sg(&scratch);
      sg.ForeColor = Qt::black;
      sg.FillOval(margin, margin, size, size);
    }
    offsets_.clear();
    for (int yy = 0; yy < scratch.height(); ++yy)
      for (int xx = 0; xx < scratch.width(); ++xx)
        if (scratch.pixel(xx, yy) != qRgb(255, 255, 255))
          offsets_.emplace_back(xx - margin, yy - margin);
    size_ = size;
  }
  const QRgb rgb = g.ForeColor.rgb() | 0xFF000000u;
  const int w = picture.width(), h = picture.height();
  uchar* bits = picture.bits();   // the picture is not shared: no copy is made
  const qsizetype stride = picture.bytesPerLine();
  for (const QPoint& o : offsets_) {
    const int px = x + o.x(), py = y + o.y();
    if (px < 0 || py < 0 || px >= w || py >= h) continue;
    reinterpret_cast<QRgb*>(bits + py * stride)[px] = rgb;
  }
}

}  // namespace phasespace
