#pragma once
// Drawing helpers of the main window: lines and texts that never reach the raster
// engine with coordinates it cannot take, the trajectory hue, and the dot stamp.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/Graphics.h"

namespace phasespace {

// Coordinates beyond this lie far off any picture; such a line or text is not drawn.
inline constexpr int32_t kFarAway = 1 << 20;

void SafeLine(platform::Graphics& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void SafeString(platform::Graphics& g, const QString& text, int32_t x, int32_t baselineY);

// The colour of hue h (a fraction of the full circle: 0 red, 1/3 green, 2/3 blue,
// 1 red again) at full saturation and value.
QColor HueColor(double h);

// Filled dots of a given diameter, exactly as platform::Graphics::FillOval draws
// them, written straight into the picture's pixels: the shape of each size is taken
// once from FillOval on a small scratch picture, then stamped, clipped to `clip` and to
// the picture.
class DotStamper {
 public:
  void Fill(platform::Graphics& g, QImage& picture, int32_t x, int32_t y, int32_t size,
            const QRect& clip);
 private:
  int32_t size_ = -1;
  std::vector<QPoint> offsets_;
};

}  // namespace phasespace
