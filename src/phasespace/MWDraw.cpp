#include "phasespace/MWDraw.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "app/App.h"
#include "geometry/IntArith.h"
#include "geometry/TEchelle.h"
#include "geometry/TPt.h"
#include "geometry/TPtDbl.h"
#include "geometry/TRect.h"
#include "geometry/TRectDbl.h"
#include "phasespace/MW.h"
#include "platform/Numbers.h"
#include "platform/Yield.h"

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
                      int32_t size, const QRect& clip) {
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
  const QRect area = clip.intersected(picture.rect());
  uchar* bits = picture.bits();   // the picture is not shared: no copy is made
  const qsizetype stride = picture.bytesPerLine();
  for (const QPoint& o : offsets_) {
    const int px = x + o.x(), py = y + o.y();
    if (!area.contains(px, py)) continue;
    reinterpret_cast<QRgb*>(bits + py * stride)[px] = rgb;
  }
}

}  // namespace phasespace

// ---------------------------------------------------------------------------------
// The main window's drawing: picture, graduations, axes, legends, dots and colours.

using platform::ToInt32;

// ---------------------------------------------------------------------------------
// Picture and drawing target

void MW::NewPicture(int width, int height) {
  CurGraphics.reset();   // ends the painter on the old picture first
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (MyPict && MyPict.use_count() == 1 && MyPict->size() == QSize(width, height) &&
      MyPict->format() == QImage::Format_RGB32 && MyPict->isDetached()) {
    // Same size: the picture's memory is used again (fresh memory costs its first touch).
  } else {
    MyPict.reset();
    MyPict = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
  }
  MyPict->fill(Qt::white);
  CurGraphics = std::make_shared<platform::Graphics>(MyPict.get());
  SetLabelsFont();
}

void MW::SetLabelsFont() {
  if (!CurGraphics) return;
  CurGraphics->TextFont = QStringLiteral("Arial");
  CurGraphics->TextSize = 18;
  CurGraphics->Bold = true;
  CurGraphics->Italic = true;
}

platform::Graphics* MW::G() {
  if (!MyPict || MyPict->isNull()) return nullptr;
  if (!CurGraphics || CurGraphics->Device() != MyPict.get()) {
    // The drawing target always designates the picture: a surface made for another
    // picture (or none) is replaced, keeping its pen colour and text style.
    auto g = std::make_shared<platform::Graphics>(MyPict.get());
    if (CurGraphics) {
      g->ForeColor = CurGraphics->ForeColor;
      g->TextFont = CurGraphics->TextFont;
      g->TextSize = CurGraphics->TextSize;
      g->Bold = CurGraphics->Bold;
      g->Italic = CurGraphics->Italic;
      CurGraphics->Flush();
    }
    CurGraphics = g;
  }
  return CurGraphics.get();
}

void MW::EndDrawing() {
  if (CurGraphics) CurGraphics->Flush();
}

void MW::ShowPicture() {
  EndDrawing();
  if (Cnvs) Cnvs->update();
}

// ---------------------------------------------------------------------------------
// Plot furniture

void MW::Clear() {
  platform::Graphics* g = G();
  if (!g || !CurCanvas) return;
  const int32_t w = CurCanvas->width();
  const int32_t h = CurCanvas->height();
  g->ForeColor = QColor(0xFF, 0xFF, 0xFF);
  g->FillRect(0, 0, w, h);
  g->ForeColor = QColor(0, 0, 0);
  g->DrawRect(BigGraphMargin, SmallGraphMargin, w - BigGraphMargin - SmallGraphMargin,
              h - BigGraphMargin - SmallGraphMargin);
}

void MW::Scale(double a, double b) {
  if (!Cnvs) return;
  axxx = Cnvs->width() / a;
  ayyy = Cnvs->height() / b;
}

void MW::MoveTo(double x, double v) {
  const TEchelle& s = *MyScale;
  const double px = s.alpha->xx * x + s.beta->xx;
  const double py = s.alpha->yy * v + s.beta->yy;
  iCourant = ToInt32(px);
  jCourant = ToInt32(py);
}

void MW::LineTo(double x, double v) {
  const int32_t i0 = iCourant, j0 = jCourant;
  MoveTo(x, v);
  platform::Graphics* g = G();
  if (!g) return;
  g->ForeColor = QColor(0xFF, 0, 0);
  phasespace::SafeLine(*g, i0, j0, iCourant, jCourant);
}

double MW::GotTic(double d) {
  const double a = std::fabs(d);
  if (1.0 < a) {
    const int32_t e = ToInt32(std::log(a) / std::log(10.0));
    const int32_t p = ToInt32(std::pow(10.0, e));
    const int32_t q = ToInt32(a / p);
    return static_cast<double>(geometry_detail::Mul(q, p));
  }
  const int32_t e = ToInt32(-(std::log(a) / std::log(10.0)) + 1.0);
  if (e > 9) {
    // Below a billionth the power of ten no longer fits a 32-bit integer: the same
    // leading digit times its power of ten, in doubles (a deep zoom keeps its ticks).
    const double p = std::pow(10.0, e);
    return std::trunc(a * p) / p;
  }
  const int32_t p = ToInt32(std::pow(10.0, e));
  return static_cast<double>(ToInt32(a * p)) / p;
}

namespace {
// The ticks of an axis from lo to hi: multiples first*step .. last*step, all within
// the view (a tick outside it would fall in the margin, among the other axis's
// labels). The indices are whole numbers held in doubles, so that a deep zoom far from
// zero keeps them exact. False (draw none) when the step or the range gives no
// sensible count, or more ticks than the axis has pixels.
bool TickRange(double lo, double hi, double step, int32_t pixels, double& first, double& last) {
  if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(lo) || !std::isfinite(hi)) return false;
  first = std::ceil(lo / step);
  last = std::floor(hi / step);
  if (!std::isfinite(first) || !std::isfinite(last)) return false;
  const double n = last - first;
  return n >= 0.0 && n <= std::fabs(static_cast<double>(pixels));
}

// The pattern of labels with `decimals` decimals: "+#.00" for two.
QString LabelPattern(const char* head, int32_t decimals) {
  return QString::fromLatin1(head) + QStringLiteral(".") + QString(decimals, u'0');
}

// The next step of the 1, 2, 5 ladder above s.
double NextStep(double s) {
  const double p = std::pow(10.0, std::floor(std::log10(s) + 1e-9));
  const double q = s / p;
  if (q < 2.0 - 1e-9) return 2.0 * p;
  if (q < 5.0 - 1e-9) return 5.0 * p;
  return 10.0 * p;
}

// The pixels strictly inside the frame that MW::Clear draws around the plot area r: its
// lines are the first column and row of r and the column and row just before r's right
// and bottom edges.
QRect InsideFrame(const TRect& r) {
  return QRect(QPoint(r.LeftTop->x + 1, r.LeftTop->y + 1),
               QPoint(r.RightBottom->x - 2, r.RightBottom->y - 2));
}

// Pixels the axis planning keeps between a label and the next.
constexpr int32_t kLabelGap = 8;

// The box of the ink of `label` written with its baseline starting at (x, baselineY):
// the glyphs' own (the italic overhang included), not the advance or the line height.
QRect InkOf(platform::Graphics& g, const QString& label, int32_t x, int32_t baselineY) {
  return QFontMetrics(g.CurrentFont(), g.Device()).tightBoundingRect(label).translated(x, baselineY);
}

// Places a label whose baseline starts at (x, baselineY) so that its ink lies within
// `room`, the inside of the frame: true when it is to be drawn, at the column x then
// holds. A label across the frame's lines (or off the picture) is moved sideways by
// up to `mostShift` pixels to come inside, and left out when that is not enough. Only
// the ink counts, so that a label whose ink keeps clear of the lines stays where it is.
bool PlaceLabel(platform::Graphics& g, const QString& label, int32_t& x, int32_t baselineY,
                const QRect& room, int32_t mostShift) {
  using phasespace::kFarAway;
  if (x <= -kFarAway || x >= kFarAway || baselineY <= -kFarAway || baselineY >= kFarAway)
    return false;
  const QRect ink = InkOf(g, label, x, baselineY);
  if (ink.isEmpty() || room.contains(ink)) return true;
  if (ink.top() < room.top() || ink.bottom() > room.bottom() || ink.width() > room.width())
    return false;
  const int32_t shift = ink.right() > room.right() ? room.right() - ink.right()
                                                   : room.left() - ink.left();
  if (std::abs(shift) > mostShift) return false;
  x += shift;
  return true;
}

// Blank pixels kept at least between the ink of a velocity label and that of a position
// label (the ink box holds the smoothed edges too): two labels one above the other then
// read as two lines of text. Side by side, on rows they share, they keep the blank that
// the labels of one axis keep (kLabelGap), so that they never read as one number.
constexpr int32_t kAxesGap = 1;

// Whether a velocity label whose ink box is `ink` comes too near `other`, the box of a
// position label and its tick.
bool TooNear(const QRect& ink, const QRect& other) {
  const bool sideBySide = ink.top() <= other.bottom() && other.top() <= ink.bottom();
  const int32_t across = sideBySide ? kLabelGap : kAxesGap;
  return ink.adjusted(-across, -kAxesGap, across, kAxesGap).intersects(other);
}

// The label of the position tick at index k of `step`, whose tick stands at `column` and
// ends at the row `baselineY`: its text and the column it is written at, on that row,
// or false when the tick has none.
bool PositionLabelAt(platform::Graphics& g, const TRectDbl& view, const QRect& room, double k,
                     double step, const QString& pattern, int32_t labelEvery, int32_t column,
                     int32_t baselineY, QString& label, int32_t& at) {
  const double x = k * step;
  // Labelled ticks are multiples of labelEvery steps, so that they stay put when the
  // view moves. A label that would cross the frame's right (or left) line is moved
  // inside by fewer pixels than the planning keeps between labels, so that it never
  // meets its neighbour and its tick stays under its first character; one that would
  // need more (the last label of a narrow view, whose labels are long) is left out.
  const bool labelled = labelEvery <= 1 || std::fmod(std::fabs(k), labelEvery) == 0.0;
  if (!labelled || !(view.xMin < x && x < view.xMax)) return false;
  label = platform::Format(x, pattern);
  at = column;
  return PlaceLabel(g, label, at, baselineY, room, kLabelGap - 1);
}

constexpr int32_t kMostTicks = 12;
constexpr int32_t kFewestTicks = 3;
constexpr int32_t kMostDecimals = 17;
}  // namespace

MW::AxisPlan MW::PlanAxis(double lo, double hi, int32_t pixels, bool across) {
  AxisPlan plan;
  const double range = hi - lo;
  if (!(range > 0.0) || !std::isfinite(range) || pixels <= 0) {
    plan.step = 0.0;
    return plan;
  }
  platform::Graphics* g = G();
  // Labels as many decimals as the step has, at least two; more while two neighbouring
  // ticks would read the same.
  auto decimalsFor = [&](double s) {
    int32_t d = std::max<int32_t>(2, ToInt32(-std::floor(std::log10(s) + 1e-9)));
    double first = 0.0, last = 0.0;
    if (!TickRange(lo, hi, s, pixels, first, last)) return std::min(d, kMostDecimals);
    for (; d < kMostDecimals; ++d) {
      const QString p = LabelPattern("+#", d);
      bool distinct = true;
      for (double k = first; k < last && distinct; k += 1.0)
        distinct = platform::Format(k * s, p) != platform::Format((k + 1.0) * s, p);
      if (distinct) break;
    }
    return d;
  };
  // The widest label of an axis at step s, in pixels (its height for the vertical one).
  auto room = [&](double s, const QString& pattern) {
    if (!g) return int32_t{0};
    if (!across) return g->TextHeight();
    double first = 0.0, last = 0.0;
    int32_t widest = 0;
    if (TickRange(lo, hi, s, pixels, first, last))
      for (double k = first; k <= last; k += 1.0)
        widest = std::max(widest, g->StringWidth(platform::Format(k * s, pattern)));
    return widest;
  };

  double s = GotTic(range / 8.0);
  if (!(s > 0.0) || !std::isfinite(s)) {
    plan.step = 0.0;
    return plan;
  }
  for (;;) {
    plan.step = s;
    plan.decimals = decimalsFor(s);
    plan.pattern = LabelPattern("+#", plan.decimals);
    const double spacing = s / range * pixels;
    const double ticks = range / s;
    const double need = room(s, plan.pattern) + kLabelGap;
    const bool fits = need <= spacing;
    if (ticks <= kMostTicks && fits) break;
    const double next = NextStep(s);
    if (range / next < kFewestTicks) {
      // Fewer ticks would say too little: every tick stays, labels skip some.
      plan.labelEvery = std::max<int32_t>(1, ToInt32(std::ceil(need / spacing)));
      break;
    }
    s = next;
  }
  return plan;
}

void MW::PlanGraduations() {
  if (!MyScale) return;
  const TRectDbl& r = *MyScale->xRect;
  planX_ = PlanAxis(r.xMin, r.xMax, MyScale->iRect->Width(), true);
  planV_ = PlanAxis(r.yMin, r.yMax, MyScale->iRect->Height(), false);
}

void MW::Graduate() {
  GradVert(planV_.step, planV_.pattern, PositionLabelInk(planX_.step, planX_.pattern, planX_.labelEvery));
  GradHor(planX_.step, planX_.pattern, planX_.labelEvery);
}

void MW::GradVert(double step, const QString& pattern, const std::vector<QRect>& keepClear) {
  platform::Graphics* g = G();
  if (!g || !MyScale) return;
  g->ForeColor = QColor(0, 0, 0);
  const TRectDbl& r = *MyScale->xRect;
  double first = 0.0, last = 0.0;
  if (!TickRange(r.yMin, r.yMax, step, MyScale->iRect->Height(), first, last)) return;
  const double left = r.xMin;
  const QRect room = InsideFrame(*MyScale->iRect).intersected(MyPict->rect());
  for (double k = first; k <= last; k += 1.0) {
    const double v = k * step;
    MoveTo(left, v);
    phasespace::SafeLine(*g, iCourant, jCourant, iCourant + TicSize, jCourant);
    const QString label = platform::Format(v, pattern);
    // A label that would cross the frame's top or bottom line is left out: moved up or
    // down, it would no longer stand level with its tick. So is one that would come
    // across a position label, near the bottom edge: the two axes' labels meet in the
    // lower left corner, and the position labels, one per column, keep their place.
    int32_t at = iCourant + TicSize;
    if (r.yMin < v && v < r.yMax && PlaceLabel(*g, label, at, jCourant, room, 0)) {
      const QRect ink = InkOf(*g, label, at, jCourant);
      const bool meets = std::any_of(keepClear.begin(), keepClear.end(),
                                     [&ink](const QRect& other) { return TooNear(ink, other); });
      if (!meets) phasespace::SafeString(*g, label, at, jCourant);
    }
    platform::Yield();
  }
}

void MW::GradHor(double step, const QString& pattern, int32_t labelEvery) {
  platform::Graphics* g = G();
  if (!g || !MyScale) return;
  g->ForeColor = QColor(0, 0, 0);
  const TRectDbl& r = *MyScale->xRect;
  double first = 0.0, last = 0.0;
  if (!TickRange(r.xMin, r.xMax, step, MyScale->iRect->Width(), first, last)) return;
  const double bottom = r.yMin;
  const QRect room = InsideFrame(*MyScale->iRect).intersected(MyPict->rect());
  for (double k = first; k <= last; k += 1.0) {
    MoveTo(k * step, bottom);
    phasespace::SafeLine(*g, iCourant, jCourant - 1, iCourant, jCourant - TicSize);
    QString label;
    int32_t at = 0;
    if (PositionLabelAt(*g, r, room, k, step, pattern, labelEvery, iCourant, jCourant - TicSize, label, at))
      phasespace::SafeString(*g, label, at, jCourant - TicSize);
    platform::Yield();
  }
}

std::vector<QRect> MW::PositionLabelInk(double step, const QString& pattern, int32_t labelEvery) {
  std::vector<QRect> inks;
  platform::Graphics* g = G();
  if (!g || !MyScale) return inks;
  const TRectDbl& r = *MyScale->xRect;
  double first = 0.0, last = 0.0;
  if (!TickRange(r.xMin, r.xMax, step, MyScale->iRect->Width(), first, last)) return inks;
  const QRect room = InsideFrame(*MyScale->iRect).intersected(MyPict->rect());
  for (double k = first; k <= last; k += 1.0) {
    MoveTo(k * step, r.yMin);
    QString label;
    int32_t at = 0;
    // The label with its tick below it: side by side, a velocity label keeps from both.
    if (PositionLabelAt(*g, r, room, k, step, pattern, labelEvery, iCourant, jCourant - TicSize, label, at))
      inks.push_back(InkOf(*g, label, at, jCourant - TicSize)
                         .united(QRect(QPoint(iCourant, jCourant - TicSize), QPoint(iCourant, jCourant - 1))));
  }
  return inks;
}

void MW::InitScale() {
  const int32_t w = Cnvs ? Cnvs->width() : 0;
  const int32_t h = Cnvs ? Cnvs->height() : 0;
  PixRect = std::make_shared<TRect>();
  PixRect->Set(BigGraphMargin, SmallGraphMargin, w - SmallGraphMargin, h - BigGraphMargin);
  UserRect = std::make_shared<TRectDbl>();
  UserRect->Set(-1.0, 1.0, -1.0, 1.0);
  MyScale = std::make_shared<TEchelle>();
  MyScale->Create();
  MyScale->Set(PixRect, UserRect, false);
  MousePos = std::make_shared<TPt>();
  MousePos->Set(0, 0);
  UserPos = std::make_shared<TPtDbl>();
  UserPos->Set(0.0, 0.0);
}

void MW::DrawAxis() {
  platform::Graphics* g = G();
  if (!g || !MyScale) return;
  const TEchelle& s = *MyScale;
  const int32_t c = ToInt32(s.beta->xx);
  phasespace::SafeLine(*g, c, s.iRect->LeftTop->y, c, s.iRect->RightBottom->y);
  const int32_t r = ToInt32(s.beta->yy);
  phasespace::SafeLine(*g, s.iRect->LeftTop->x, r, s.iRect->RightBottom->x, r);
}

void MW::DrawMesh(double, double, int32_t, double, double) {}

void MW::DrawLegends() {
  platform::Graphics* g = G();
  if (!g || !PixRect || !Cnvs) return;
  // The positions are measured with the surface's own font (the labels' font); the
  // legends themselves are drawn in Helvetica 24 bold italic.
  const int32_t wx = g->StringWidth(QStringLiteral("x"));
  const int32_t hx = g->TextHeight();
  const int32_t col1 =
      ToInt32(PixRect->LeftTop->x + (PixRect->Width() - wx) / 2.0);
  const int32_t row1 = ToInt32(Cnvs->height() - (BigGraphMargin - hx) / 2.0);
  const int32_t hdx = g->TextHeight();
  const int32_t col2 = ToInt32((BigGraphMargin + hdx) / 2.0);
  const int32_t row2 = ToInt32(PixRect->LeftTop->y + PixRect->Height() / 2.0);

  const QString font = g->TextFont;
  const int size = g->TextSize;
  const bool bold = g->Bold, italic = g->Italic;
  g->TextFont = QStringLiteral("Helvetica");
  g->TextSize = 24;
  g->Bold = true;
  g->Italic = true;
  g->DrawRotatedString(QStringLiteral("x"), col1, row1, 0.0);
  // A quarter turn so that "dx/dt" reads upwards.
  g->DrawRotatedString(QStringLiteral("dx/dt"), col2, row2, 1.570796325);
  g->TextFont = font;
  g->TextSize = size;
  g->Bold = bold;
  g->Italic = italic;
}

// ---------------------------------------------------------------------------------
// Dots and their colours


void MW::DrawPoint(double x, double v) {
  const TEchelle& s = *MyScale;
  const double px = s.alpha->xx * x + s.beta->xx;
  const double py = s.alpha->yy * v + s.beta->yy;
  const int32_t i = ToInt32(px);
  const int32_t j = ToInt32(py);
  iCourant = i;
  jCourant = j;
  const TRect& r = *s.iRect;
  if (!(r.LeftTop->x < i && i < r.RightBottom->x && r.LeftTop->y < j && j < r.RightBottom->y))
    return;
  platform::Graphics* g = G();
  if (!g) return;
  App* app = App::Get();
  // A dot near an edge is cut at the frame: nothing of it lands on the frame's lines or
  // in the margins, whatever its size.
  dots_.Fill(*g, *MyPict, i - app->DotSizeOnTwo, j - app->DotSizeOnTwo, app->DotSize,
             InsideFrame(r));
}

QColor MW::GetColor(int32_t n) {
  while (n > 255) {
    n = n - 255;
    platform::Yield();
  }
  return phasespace::HueColor(n / 255.0);
}

bool MW::ViewIsDrawable(double xMin, double xMax, double yMin, double yMax) const {
  if (!PixRect || !std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) ||
      !std::isfinite(yMax))
    return false;
  if (xMax - xMin == 0.0 || yMax - yMin == 0.0) return false;
  if (PixRect->Width() <= 0 || PixRect->Height() <= 0) return false;
  if (ViewIsTooNarrow(xMin, xMax, yMin, yMax)) return false;
  auto user = std::make_shared<TRectDbl>();
  user->Set(xMin, xMax, yMin, yMax);
  TEchelle s;
  s.Create();
  s.Set(PixRect, user, false);
  return std::isfinite(s.alpha->xx) && std::isfinite(s.alpha->yy) && s.alpha->xx != 0.0 &&
         s.alpha->yy != 0.0 && std::isfinite(s.beta->xx) && std::isfinite(s.beta->yy);
}

namespace {
// An axis from lo to hi over `pixels` pixels is too narrow when a pixel spans fewer
// than 64 doubles of its values (the read-out, the ticks and the dots would no longer
// fall on pixels of their own), or when its labels would need more decimals than a
// double holds.
bool AxisTooNarrow(double lo, double hi, int32_t pixels) {
  const double range = std::fabs(hi - lo);
  const double magnitude = std::max(std::fabs(lo), std::fabs(hi));
  const double fewest = std::max(64.0 * std::numeric_limits<double>::epsilon() * magnitude *
                                     std::max<int32_t>(pixels, 1),
                                 1.0e-12);
  return !(range >= fewest);
}
}  // namespace

bool MW::ViewIsTooNarrow(double xMin, double xMax, double yMin, double yMax) const {
  if (!PixRect) return false;
  return AxisTooNarrow(xMin, xMax, PixRect->Width()) || AxisTooNarrow(yMin, yMax, PixRect->Height());
}
