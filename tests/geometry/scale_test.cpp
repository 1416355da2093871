// The scale between phase plane and pixels, and the conversions through it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/TEchelle.h"
#include "geometry/TPt.h"
#include "geometry/TPtDbl.h"
#include "geometry/TRect.h"
#include "geometry/TRectDbl.h"
#include "geometry_fixture.h"
#include "platform/Errors.h"

namespace {

using namespace geometry_test;

// Sets alpha, the factor, and beta, the offset, directly instead of through Set, so conversions
// can be checked with round numbers.
TEchelleRef ScaleWith(double ax, double ay, double bx, double by) {
  auto e = std::make_shared<TEchelle>();
  e->Create();
  e->alpha->Set(ax, ay);
  e->beta->Set(bx, by);
  return e;
}

// In "plain", alpha.x = 100/2 = 50 and alpha.y = -200/4 = -50. beta.x = 10 - 50*(-1) = 60 and
// beta.y = 5 + 50*2 = 105, so y = 2 lands on the top row. With the flag set, the smaller factor
// magnitude is used on both axes and the other user axis is widened to fill the pixels: 200x100
// pixels give factor 50, and x becomes -2..2. An inverted user rectangle flips the signs: alpha =
// (-50, 50).
TEST(TEchelle, SetCases) {
  struct Case {
    const char* what;
    int32_t l, t, r, b;
    double x0, x1, y0, y1;
    bool flag;
    double ax, ay, bx, by;
    double rx0, rx1, ry0, ry1;  // xRect afterwards
  };
  const Case cases[] = {
      {"plain", 10, 5, 110, 205, -1, 1, -2, 2, false, 50, -50, 60, 105, -1, 1, -2, 2},
      {"same scale, wide pixels", 0, 0, 200, 100, -1, 1, -1, 1, true, 50, -50, 100, 50, -2, 2, -1, 1},
      {"same scale, tall pixels", 0, 0, 100, 200, -1, 1, -1, 1, true, 50, -50, 50, 100, -1, 1, -2, 2},
      {"same scale, equal ratios", 0, 0, 100, 100, -1, 1, -2, 0, true, 50, -50, 50, 0, -1, 1, -2, 0},
      {"inverted user rect", 0, 0, 100, 100, 1, -1, 1, -1, false, -50, 50, 50, 50, 1, -1, 1, -1},
  };
  for (const Case& c : cases) {
    TEchelle e;
    e.Set(R(c.l, c.t, c.r, c.b), RD(c.x0, c.x1, c.y0, c.y1), c.flag);
    EXPECT_EQ(e.alpha->xx, c.ax) << c.what;
    EXPECT_EQ(e.alpha->yy, c.ay) << c.what;
    EXPECT_EQ(e.beta->xx, c.bx) << c.what;
    EXPECT_EQ(e.beta->yy, c.by) << c.what;
    EXPECT_EQ(e.xRect->xMin, c.rx0) << c.what;
    EXPECT_EQ(e.xRect->xMax, c.rx1) << c.what;
    EXPECT_EQ(e.xRect->yMin, c.ry0) << c.what;
    EXPECT_EQ(e.xRect->yMax, c.ry1) << c.what;
    EXPECT_EQ(e.SameScaleXY, c.flag) << c.what;
    EXPECT_EQ(e.iRect->LeftTop->x, c.l) << c.what;
  }
}

// The corners and the origin follow from alpha and beta: (-1,-2) gives (-50+60, 100+105) = (10,
// 205), and (0,0) gives beta itself.
TEST(TEchelle, CornersMapOntoThePixelRectangle) {
  auto e = std::make_shared<TEchelle>();
  e->Set(R(10, 5, 110, 205), RD(-1, 1, -2, 2), false);
  struct Case { double x, y; int32_t px, py; };
  const Case cases[] = {{-1, -2, 10, 205}, {1, 2, 110, 5}, {0, 0, 60, 105}};
  for (const Case& c : cases) {
    auto p = PtD(c.x, c.y)->Scale(e);
    EXPECT_EQ(p->x, c.px);
    EXPECT_EQ(p->y, c.py);
  }
}

// With a zero pixel height, beta.y = 50, so InvScale gives (7 - 50)/+0.0 = -inf. With a zero user
// width, beta.x = 0 - inf*0 = NaN. Scale then gives inf*0.5 + NaN = NaN, which converts to kMin
// instead of failing.
TEST(TEchelle, ZeroSizesGiveIeeeResults) {
  TEchelle e;
  // Zero pixel height: the integer height is negated before the division, so +0.0.
  e.Set(R(0, 50, 100, 50), RD(-1, 1, -1, 1), false);
  EXPECT_EQ(e.alpha->yy, 0.0);
  EXPECT_FALSE(std::signbit(e.alpha->yy));
  auto back = Pt(3, 7)->InvScale(std::make_shared<TEchelle>(e));
  EXPECT_EQ(back->yy, -std::numeric_limits<double>::infinity());

  // Zero user width: an infinite factor and a NaN offset (inf * 0).
  e.Set(R(0, 0, 100, 100), RD(0, 0, -1, 1), false);
  EXPECT_EQ(e.alpha->xx, std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(e.beta->xx));
  // Converting such a point to pixels is total.
  auto p = PtD(0.5, 0.0)->Scale(std::make_shared<TEchelle>(e));
  EXPECT_EQ(p->x, kMin);
}

// Each Set makes new member objects, so references held from before keep their old values. Set
// also copies its argument rectangles, so later changes to pix and user do not reach iRect or
// xRect.
TEST(TEchelle, SetReplacesMembersAndCopiesArguments) {
  TEchelle e;
  auto pix = R(0, 0, 100, 100);
  auto user = RD(-1, 1, -1, 1);
  e.Set(pix, user, false);
  TPtDblRef oldAlpha = e.alpha;
  TRectRef oldRect = e.iRect;
  e.Set(R(0, 0, 200, 200), RD(-1, 1, -1, 1), false);
  EXPECT_NE(e.alpha.get(), oldAlpha.get());
  EXPECT_EQ(oldAlpha->xx, 50.0);  // the old member keeps its values
  EXPECT_EQ(oldRect->Width(), 100);
  EXPECT_EQ(e.alpha->xx, 100.0);

  e.Set(pix, user, false);
  pix->Set(0, 0, 1, 1);
  user->Set(5, 6, 7, 8);
  EXPECT_EQ(e.iRect->Width(), 100);
  EXPECT_EQ(e.xRect->xMin, -1.0);
  EXPECT_NE(e.iRect.get(), pix.get());
  EXPECT_NE(e.xRect.get(), user.get());
}

// On a fresh scale, Create makes all four members with zero values. On a scale that is already
// set, it keeps alpha, beta and iRect but puts xRect's bounds back to zero. AssignTo copies values
// into new objects: 200x100 pixels with the same scale give factor 50, xRect -2..2 and beta.y =
// 50. A source without members throws before target's alpha is replaced.
TEST(TEchelle, CreateAndAssign) {
  TEchelle e;
  EXPECT_FALSE(e.alpha || e.beta || e.iRect || e.xRect);
  e.Create();
  EXPECT_EQ(e.alpha->xx, 0.0);
  EXPECT_EQ(e.iRect->Width(), 0);
  EXPECT_EQ(e.xRect->Width(), 0.0);

  e.Set(R(10, 5, 110, 205), RD(-1, 1, -2, 2), true);
  TPtDbl* alpha = e.alpha.get();
  e.Create();  // keeps alpha, beta and iRect, resets xRect's bounds
  EXPECT_EQ(e.alpha.get(), alpha);
  EXPECT_EQ(e.iRect->Width(), 100);
  EXPECT_EQ(e.xRect->xMin, 0.0);
  EXPECT_EQ(e.xRect->yMax, 0.0);

  auto src = std::make_shared<TEchelle>();
  src->Set(R(0, 0, 200, 100), RD(-1, 1, -1, 1), true);
  TEchelle copy;
  copy.AssignTo(src);
  EXPECT_EQ(copy.alpha->xx, 50.0);
  EXPECT_EQ(copy.beta->yy, 50.0);
  EXPECT_EQ(copy.iRect->Width(), 200);
  EXPECT_EQ(copy.xRect->xMin, -2.0);
  EXPECT_TRUE(copy.SameScaleXY);
  EXPECT_NE(copy.alpha.get(), src->alpha.get());
  EXPECT_NE(copy.iRect->LeftTop.get(), src->iRect->LeftTop.get());

  TEchelle target;
  target.Create();
  TPtDbl* kept = target.alpha.get();
  EXPECT_THROW(target.AssignTo(std::make_shared<TEchelle>()), platform::NilObjectException);
  EXPECT_EQ(target.alpha.get(), kept);  // a failed copy leaves the scale as it was
  EXPECT_THROW(target.AssignTo(TEchelleRef{}), platform::NilObjectException);
  EXPECT_THROW(target.Set(TRectRef{}, RD(0, 1, 0, 1), false), platform::NilObjectException);
  EXPECT_THROW(target.Set(R(0, 0, 1, 1), TRectDblRef{}, false), platform::NilObjectException);
}

// InvScale computes (pixel - beta)/alpha: (14-10)/2 = 2 and (280-300)/-2 = 10. Scale computes
// alpha*user + beta, truncated toward zero and saturated: 0.999*100 + 50 = 149.9 gives 149, and
// -0.509*100 + 50 = -0.9 gives 0. For y, -1e300 * -100 and -inf * -100 are both positive and
// overflow to kMax. A NaN coordinate gives kMin.
TEST(Conversions, InvScaleAndScale) {
  auto e1 = ScaleWith(2, -2, 10, 300);
  auto a = Pt(14, 280)->InvScale(e1);
  EXPECT_EQ(a->xx, 2.0);
  EXPECT_EQ(a->yy, 10.0);

  auto e2 = ScaleWith(100, -100, 50, 250);
  struct Case { double x, y; int32_t px, py; };
  const Case cases[] = {
      {0.5, 1.0, 100, 150},
      {0.0, 0.0, 50, 250},
      {10.0, -10.0, 1050, 1250},    // outside the view: no clamping
      {0.999, 0.0, 149, 250},       // toward zero
      {-0.509, 0.0, -0, 250},       // -0.9 pixels -> 0
      {1e300, -1e300, kMax, kMax},  // saturating
      {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), kMax, kMax},
      {std::numeric_limits<double>::quiet_NaN(), 0.0, kMin, 250},
  };
  for (const Case& c : cases) {
    auto p = PtD(c.x, c.y)->Scale(e2);
    EXPECT_EQ(p->x, c.px) << c.x;
    EXPECT_EQ(p->y, c.py) << c.y;
  }
  auto back = Pt(100, 150)->InvScale(e2);
  EXPECT_EQ(back->xx, 0.5);
  EXPECT_EQ(back->yy, 1.0);
}

// A TEchelle that was never created has empty members, so both directions of conversion throw.
TEST(Conversions, MissingScaleMembersRaiseNilObject) {
  auto e = std::make_shared<TEchelle>();
  EXPECT_THROW(Pt(1, 1)->InvScale(e), platform::NilObjectException);
  EXPECT_THROW(PtD(1, 1)->Scale(e), platform::NilObjectException);
}

// GetPixelRect reads its scale through the static TRectDbl::MainScale accessor. The fixture saves
// and restores that accessor and empties Main's function-local scale, so no test leaves global
// state behind for the next one.
class GetPixelRectTest : public ::testing::Test {
 protected:
  static TEchelleRef& Main() {
    static TEchelleRef s;
    return s;
  }
  void SetUp() override { saved_ = TRectDbl::MainScale; }
  void TearDown() override {
    TRectDbl::MainScale = saved_;
    Main().reset();
  }
  TRectDbl::ScaleAccessor saved_ = nullptr;
};

// Through the main scale, (-1,-2) maps to (10,205) and (1,2) maps to (110,5). GetPixelRect negates
// the rows, giving LeftTop (10,-205) and RightBottom (110,-5), so Height is -5 - (-205) = 200 and
// positive.
TEST_F(GetPixelRectTest, MapsCornersThroughTheMainScaleWithRowsNegated) {
  Main() = std::make_shared<TEchelle>();
  Main()->Set(R(10, 5, 110, 205), RD(-1, 1, -2, 2), false);
  TRectDbl::MainScale = [] { return Main(); };
  auto r = RD(-1, 1, -2, 2)->GetPixelRect();
  EXPECT_EQ(r->LeftTop->x, 10);
  EXPECT_EQ(r->LeftTop->y, -205);
  EXPECT_EQ(r->RightBottom->x, 110);
  EXPECT_EQ(r->RightBottom->y, -5);
  EXPECT_EQ(r->Width(), 100);
  EXPECT_EQ(r->Height(), 200);
}

// Three separate cases throw: a null accessor, an accessor that returns an empty scale, and a
// rectangle with no corners.
TEST_F(GetPixelRectTest, WithoutMainScaleRaisesNilObject) {
  TRectDbl::MainScale = nullptr;
  EXPECT_THROW(RD(0, 1, 0, 1)->GetPixelRect(), platform::NilObjectException);
  TRectDbl::MainScale = [] { return Main(); };  // installed, but no scale yet
  EXPECT_THROW(RD(0, 1, 0, 1)->GetPixelRect(), platform::NilObjectException);
  TRectDbl noCorners;
  EXPECT_THROW(noCorners.GetPixelRect(), platform::NilObjectException);
}

}  // namespace
