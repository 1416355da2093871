// Pixel and phase-plane rectangles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "geometry/TPt.h"
#include "geometry/TPtDbl.h"
#include "geometry/TRect.h"
#include "geometry/TRectDbl.h"
#include "geometry_fixture.h"
#include "platform/Errors.h"

namespace {

using namespace geometry_test;

// Checks the four corner coordinates of a pixel rectangle and labels each failure with `what`.
void ExpectRect(const TRectRef& r, int32_t l, int32_t t, int32_t rr, int32_t b, const char* what) {
  EXPECT_EQ(r->LeftTop->x, l) << what;
  EXPECT_EQ(r->LeftTop->y, t) << what;
  EXPECT_EQ(r->RightBottom->x, rr) << what;
  EXPECT_EQ(r->RightBottom->y, b) << what;
}
// Checks the four bounds and that corner U equals (xMin, yMin) and corner V equals (xMax, yMax).
// ASSERT_TRUE returns from the helper before a missing corner is dereferenced.
void ExpectRectDbl(const TRectDblRef& r, double a, double b, double c, double d, const char* what) {
  EXPECT_EQ(r->xMin, a) << what;
  EXPECT_EQ(r->xMax, b) << what;
  EXPECT_EQ(r->yMin, c) << what;
  EXPECT_EQ(r->yMax, d) << what;
  ASSERT_TRUE(r->U && r->V) << what;
  EXPECT_EQ(r->U->xx, a) << what;
  EXPECT_EQ(r->U->yy, c) << what;
  EXPECT_EQ(r->V->xx, b) << what;
  EXPECT_EQ(r->V->yy, d) << what;
}

// Width is right - left and Height is bottom - top, with no swapping, so an inverted rectangle
// gives -100 and -50. In the last case kMax - kMin = 2^32 - 1, which saturates to kMax.
TEST(TRect, WidthAndHeightArePlainDifferences) {
  struct Case { int32_t l, t, r, b, w, h; };
  const Case cases[] = {
      {10, 20, 110, 70, 100, 50},
      {110, 70, 10, 20, -100, -50},  // inverted: no swap
      {5, 5, 5, 5, 0, 0},
      // Saturating instead of overflowing.
      {std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max(), 0,
       std::numeric_limits<int32_t>::max(), 0},
  };
  for (const Case& c : cases) {
    auto r = R(c.l, c.t, c.r, c.b);
    EXPECT_EQ(r->Width(), c.w);
    EXPECT_EQ(r->Height(), c.h);
    EXPECT_EQ(r->LeftTop->x, c.l);
  }
}

// Containment is strict on every side (left < x < right, top < y < bottom), so points on an edge
// such as (10,40) are outside. Zero-size and inverted rectangles contain no point.
TEST(TRect, IsInsideRectExcludesEdges) {
  auto r = R(10, 20, 110, 70);
  struct Case { int32_t x, y; bool in; };
  const Case cases[] = {{11, 21, true},   {109, 69, true},  {10, 40, false},
                        {110, 40, false}, {50, 20, false},  {50, 70, false},
                        {60, 45, true},   {0, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(r->IsInsideRect(c.x, c.y), c.in) << c.x << "," << c.y;
  EXPECT_FALSE(R(5, 5, 5, 5)->IsInsideRect(5, 5));
  EXPECT_FALSE(R(110, 70, 10, 20)->IsInsideRect(60, 45));  // inverted contains nothing
}

// InterRect takes the larger left and top and the smaller right and bottom; for "overlap" that is
// (max(0,5), max(0,-5), min(10,20), min(10,7)) = (5,0,10,7). Disjoint inputs stay inverted instead
// of becoming empty: (20,0,10,10), with width -10. Touching inputs give width 0. UnionRect takes
// the opposite min and max. Each result owns new corner objects.
TEST(TRect, IntersectionAndUnion) {
  struct Case { const char* what; TRectRef r; int32_t l, t, rr, b; };
  auto a = R(0, 0, 10, 10);
  const Case cases[] = {
      {"apart", a->InterRect(R(20, 0, 30, 10)), 20, 0, 10, 10},
      {"touching", a->InterRect(R(10, 0, 20, 10)), 10, 0, 10, 10},
      {"overlap", a->InterRect(R(5, -5, 20, 7)), 5, 0, 10, 7},
      {"union", a->UnionRect(R(20, 5, 30, 30)), 0, 0, 30, 30},
  };
  for (const Case& c : cases) {
    ExpectRect(c.r, c.l, c.t, c.rr, c.b, c.what);
    EXPECT_NE(c.r->LeftTop.get(), a->LeftTop.get()) << c.what;
  }
  EXPECT_EQ(a->InterRect(R(20, 0, 30, 10))->Width(), -10);
  EXPECT_EQ(a->InterRect(R(10, 0, 20, 10))->Width(), 0);
  ExpectRect(a, 0, 0, 10, 10, "input unchanged");
}

// Set(a, b) keeps the caller's point objects, so later changes to a show through. Set from another
// rectangle copies values into new corners. The four-integer Set writes into the corners that are
// already there.
TEST(TRect, SharingAndCopying) {
  auto a = Pt(1, 2), b = Pt(3, 4);
  TRect shared;
  shared.Set(a, b);
  a->Set(5, 5);
  EXPECT_EQ(shared.LeftTop->x, 5);  // the rectangle keeps the caller's points
  EXPECT_EQ(shared.LeftTop.get(), a.get());

  auto src = R(1, 2, 3, 4);
  auto copy = std::make_shared<TRect>();
  copy->Set(src);
  src->Set(9, 9, 9, 9);
  ExpectRect(copy, 1, 2, 3, 4, "copy");
  EXPECT_NE(copy->LeftTop.get(), src->LeftTop.get());

  // The four-integer Set overwrites the existing corner objects in place.
  TPt* before = copy->LeftTop.get();
  copy->Set(7, 8, 9, 10);
  EXPECT_EQ(copy->LeftTop.get(), before);
}

// Create makes zeroed corners only where they are missing. A second Create keeps the existing
// corners and their values.
TEST(TRect, CreateMakesOnlyMissingCorners) {
  TRect r;
  EXPECT_FALSE(r.LeftTop);
  r.Create();
  EXPECT_EQ(r.Width(), 0);
  EXPECT_EQ(r.LeftTop->x, 0);
  r.Set(1, 2, 3, 4);
  TPt* lt = r.LeftTop.get();
  r.Create();
  EXPECT_EQ(r.LeftTop.get(), lt);
  EXPECT_EQ(r.RightBottom->y, 4);
}

// Every method that needs corners throws when a corner is empty, including a corner of an argument
// rectangle. Set with an empty point does not throw: it stores the empty reference, and the error
// only appears at a later use such as Width.
TEST(TRect, MissingCornersRaiseNilObject) {
  TRect empty;
  auto full = R(0, 0, 1, 1);
  EXPECT_THROW(empty.Width(), platform::NilObjectException);
  EXPECT_THROW(empty.Height(), platform::NilObjectException);
  EXPECT_THROW(empty.IsInsideRect(0, 0), platform::NilObjectException);
  EXPECT_THROW(full->InterRect(std::make_shared<TRect>()), platform::NilObjectException);
  EXPECT_THROW(full->UnionRect(TRectRef{}), platform::NilObjectException);
  EXPECT_THROW(full->Set(std::make_shared<TRect>()), platform::NilObjectException);
  TRect half;
  half.Set(Pt(0, 0), TPtRef{});  // stores the empty reference
  EXPECT_FALSE(half.RightBottom);
  EXPECT_THROW(half.Width(), platform::NilObjectException);
}

// Records the arguments of the last FillRect call, so the test can see exactly what
// TRect::FillRect passes on.
struct FillRecorder {
  std::vector<int> calls;
  void FillRect(int x, int y, int w, int h) { calls = {x, y, w, h}; }
};

// FillRect passes LeftTop and the plain differences: 5 - 10 = -5 and 70 - 20 = 50. A negative
// width is passed through unchanged.
TEST(TRect, FillRectPassesLeftTopWidthHeight) {
  FillRecorder g;
  R(10, 20, 5, 70)->FillRect(g);
  EXPECT_EQ(g.calls, (std::vector<int>{10, 20, -5, 50}));
}

// RD takes xMin, xMax, yMin, yMax in that order: Width = 1 - (-1) = 2 and Height = 3 - (-2) = 5,
// and inverted bounds are not swapped. Set(p, q) copies values into the rectangle's own corners.
// Set from a rectangle copies its bounds and builds U and V from those bounds, not from its
// corners: lag's corners are still zero, yet copy gets U = (-5,0) and V = (0,6).
TEST(TRectDbl, SetForms) {
  ExpectRectDbl(RD(-1, 1, -2, 3), -1, 1, -2, 3, "four doubles");
  EXPECT_EQ(RD(-1, 1, -2, 3)->Width(), 2.0);
  EXPECT_EQ(RD(-1, 1, -2, 3)->Height(), 5.0);
  auto inv = RD(1, -1, 0, 0);
  ExpectRectDbl(inv, 1, -1, 0, 0, "inverted");
  EXPECT_EQ(inv->Width(), -2.0);
  EXPECT_EQ(inv->Height(), 0.0);

  auto p = PtD(-1, -2), q = PtD(1, 3);
  auto two = std::make_shared<TRectDbl>();
  two->Set(p, q);
  p->Set(9, 9);
  ExpectRectDbl(two, -1, 1, -2, 3, "two points");
  EXPECT_NE(two->U.get(), p.get());

  // Copy from a rectangle whose corners lag behind its bounds.
  auto lag = RD(0, 0, 0, 0);
  lag->xMin = -5;
  lag->yMax = 6;
  auto copy = std::make_shared<TRectDbl>();
  copy->Set(lag);
  ExpectRectDbl(copy, -5, 0, 0, 6, "copy");

  // Every Set keeps the corner objects.
  TPtDbl* u = copy->U.get();
  // Every form of Set writes into the corner objects that already exist, so U keeps its identity.
  copy->Set(1, 2, 3, 4);
  EXPECT_EQ(copy->U.get(), u);
}

// InterRect and UnionRect use the same min and max rules as TRect. Disjoint inputs give xMin 1 >
// xMax 0, so Width is -1. Shift adds the offset to both bounds and corners: -1 + 0.5 = -0.5, 1 +
// 0.5 = 1.5, -1 - 1 = -2, 1 - 1 = 0.
TEST(TRectDbl, IntersectionUnionShift) {
  auto a = RD(-1, 1, -1, 1);
  ExpectRectDbl(a->InterRect(RD(0, 2, 0, 2)), 0, 1, 0, 1, "inter");
  auto apart = RD(-1, 0, -1, 1)->InterRect(RD(1, 2, -1, 1));
  ExpectRectDbl(apart, 1, 0, -1, 1, "apart");
  EXPECT_EQ(apart->Width(), -1.0);
  auto u = a->UnionRect(RD(0, 2, 0, 2));
  ExpectRectDbl(u, -1, 2, -1, 2, "union");
  EXPECT_NE(u->U.get(), a->U.get());
  ExpectRectDbl(a, -1, 1, -1, 1, "unchanged");

  a->Shift(PtD(0.5, -1));
  ExpectRectDbl(a, -0.5, 1.5, -2, 0, "shift");
}

// A bound equal to outer's bound counts as inside. An inverted rectangle whose four bounds each
// lie within outer is inside. NaN bounds are also inside: every comparison with NaN is false, so
// no test for an out-of-range bound can succeed.
TEST(TRectDbl, InsideRectCountsEqualEdgesAsInside) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto outer = RD(-1, 1, -1, 1);
  struct Case { const char* what; TRectDblRef r; bool in; };
  const Case cases[] = {
      {"sharing two edges", RD(0, 1, 0, 1), true},
      {"itself", RD(-1, 1, -1, 1), true},
      {"too wide", RD(0, 2, 0, 1), false},
      {"below", RD(0, 1, -2, 0), false},
      {"left", RD(-1.5, 0, 0, 1), false},
      {"above", RD(0, 1, 0, 1.5), false},
      {"inverted inside", RD(0.5, -0.5, 0.5, -0.5), true},
      {"NaN bounds", RD(nan, nan, nan, nan), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.r->InsideRect(outer), c.in) << c.what;
}

// Create makes zero corners and does not derive them from xMin. Each empty argument throws, and
// xMin keeps its value.
TEST(TRectDbl, CreateAndMissingArguments) {
  TRectDbl r;
  EXPECT_FALSE(r.U);
  r.xMin = 3;
  r.Create();
  ASSERT_TRUE(r.U && r.V);
  EXPECT_EQ(r.U->xx, 0.0);  // Create derives nothing
  EXPECT_EQ(r.xMin, 3.0);

  EXPECT_THROW(r.Set(TRectDblRef{}), platform::NilObjectException);
  EXPECT_THROW(r.Set(PtD(0, 0), TPtDblRef{}), platform::NilObjectException);
  EXPECT_THROW(r.InterRect(TRectDblRef{}), platform::NilObjectException);
  EXPECT_THROW(r.UnionRect(TRectDblRef{}), platform::NilObjectException);
  EXPECT_THROW(r.InsideRect(TRectDblRef{}), platform::NilObjectException);
  EXPECT_THROW(r.Shift(TPtDblRef{}), platform::NilObjectException);
  EXPECT_EQ(r.xMin, 3.0);
}

}  // namespace
