/*
 * Answers size, containment, intersection and union questions for a pixel rectangle held as two
 * shared corner points, reading each corner through Corner, which throws when one is missing.
 * InterRect and UnionRect return new rectangles built by NewRect. Set with two points shares them,
 * while the other Set overloads and Read first let Create supply missing corners and then
 * overwrite them in place.
 */
#include "geometry/TRect.h"

#include <algorithm>

#include "geometry/IntArith.h"

using geometry_detail::Deref;

namespace {
TRectRef NewRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  auto r = std::make_shared<TRect>();
  r->Set(x1, y1, x2, y2);
  return r;
}
}  // namespace

int32_t TRect::Width() const { return geometry_detail::Sub(Corner(RightBottom).x, Corner(LeftTop).x); }

int32_t TRect::Height() const { return geometry_detail::Sub(Corner(RightBottom).y, Corner(LeftTop).y); }

void TRect::Set(const TPtRef& a, const TPtRef& b) {
  LeftTop = a;
  RightBottom = b;
}

void TRect::Set(const TRectRef& r) {
  const TRect& o = Deref(r);
  const TPtRef& lt = o.LeftTop;
  const TPtRef& rb = o.RightBottom;
  Create();
  LeftTop->Set(lt);
  RightBottom->Set(rb);
}

TRectRef TRect::InterRect(const TRectRef& r) const {
  const TRect& o = Deref(r);
  const TPt &lt = Corner(LeftTop), &rb = Corner(RightBottom);
  const TPt &olt = Corner(o.LeftTop), &orb = Corner(o.RightBottom);
  // Takes the larger left-top and the smaller right-bottom on each axis: (0,0,10,10) with
  // (5,5,20,20) gives (5,5,10,10), while disjoint (0,0,10,10) and (20,0,30,10) give (20,0,10,10),
  // whose Width is -10.
  return NewRect(std::max(lt.x, olt.x), std::max(lt.y, olt.y), std::min(rb.x, orb.x),
                 std::min(rb.y, orb.y));
}

bool TRect::IsInsideRect(int32_t px, int32_t py) const {
  const TPt &lt = Corner(LeftTop), &rb = Corner(RightBottom);
  return lt.x < px && px < rb.x && lt.y < py && py < rb.y;
}

TRectRef TRect::UnionRect(const TRectRef& r) const {
  const TRect& o = Deref(r);
  const TPt &lt = Corner(LeftTop), &rb = Corner(RightBottom);
  const TPt &olt = Corner(o.LeftTop), &orb = Corner(o.RightBottom);
  return NewRect(std::min(lt.x, olt.x), std::min(lt.y, olt.y), std::max(rb.x, orb.x),
                 std::max(rb.y, orb.y));
}

void TRect::Set(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Create();
  // Writes into the existing point objects, so points shared through Set(a, b) change for their
  // other holders too.
  LeftTop->Set(x1, y1);
  RightBottom->Set(x2, y2);
}

void TRect::Write() const {
  const TPt& lt = Corner(LeftTop);
  const TPt& rb = Corner(RightBottom);
  lt.Write();
  rb.Write();
}

void TRect::Read() {
  // Both corners must exist before anything is read.
  Corner(LeftTop);
  Corner(RightBottom);
  LeftTop->Read();
  RightBottom->Read();
}

void TRect::Create() {
  if (!LeftTop) LeftTop = std::make_shared<TPt>();
  if (!RightBottom) RightBottom = std::make_shared<TPt>();
}
