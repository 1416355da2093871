/*
 * Keeps a phase-plane rectangle as four double bounds with the corner points U and V, and derives
 * intersection, union, shift, containment, stream storage and a pixel rectangle from them. Every
 * Set overload ends in the four-value Set, which writes the bounds, lets Create supply missing
 * corners and copies the bounds into U and V. Write and Read keep one stream order. Read takes U
 * and V from the stream as written, without matching them to the bounds.
 */
#include "geometry/TRectDbl.h"

#include <algorithm>

#include "geometry/ByteStream.h"
#include "geometry/IntArith.h"
#include "geometry/TEchelle.h"
#include "geometry/TPt.h"
#include "geometry/TPtDbl.h"
#include "geometry/TRect.h"
#include "platform/Errors.h"

using geometry_detail::Deref;

TRectDbl::ScaleAccessor TRectDbl::MainScale = nullptr;

namespace {
TRectDblRef NewRect(double a, double b, double c, double d) {
  auto r = std::make_shared<TRectDbl>();
  r->Set(a, b, c, d);
  return r;
}
// std::min/max pick the first argument when neither is less, as "the larger of the two"
// of this rectangle first and then r.
double Larger(double a, double b) { return a < b ? b : a; }
double Smaller(double a, double b) { return b < a ? b : a; }
}  // namespace

double TRectDbl::Width() const { return xMax - xMin; }
double TRectDbl::Height() const { return yMax - yMin; }

void TRectDbl::Set(double xMin1, double xMax1, double yMin1, double yMax1) {
  xMin = xMin1;
  xMax = xMax1;
  yMin = yMin1;
  yMax = yMax1;
  Create();
  U->Set(xMin, yMin);
  V->Set(xMax, yMax);
}

void TRectDbl::Set(const TPtDblRef& p, const TPtDblRef& q) {
  const TPtDbl& a = Deref(p);
  const TPtDbl& b = Deref(q);
  Set(a.xx, b.xx, a.yy, b.yy);
}

void TRectDbl::Set(const TRectDblRef& r) {
  const TRectDbl& o = Deref(r);
  Set(o.xMin, o.xMax, o.yMin, o.yMax);
}

TRectDblRef TRectDbl::InterRect(const TRectDblRef& r) const {
  const TRectDbl& o = Deref(r);
  // Example, in xMin, xMax, yMin, yMax order: (0, 4, 0, 2) and (1, 6, -1, 1) intersect to (1, 4,
  // 0, 1); disjoint rectangles give a minimum above its maximum.
  return NewRect(Larger(xMin, o.xMin), Smaller(xMax, o.xMax), Larger(yMin, o.yMin),
                 Smaller(yMax, o.yMax));
}

TRectDblRef TRectDbl::UnionRect(const TRectDblRef& r) const {
  const TRectDbl& o = Deref(r);
  return NewRect(Smaller(xMin, o.xMin), Larger(xMax, o.xMax), Smaller(yMin, o.yMin),
                 Larger(yMax, o.yMax));
}

void TRectDbl::Shift(const TPtDblRef& p) {
  const TPtDbl& d = Deref(p);
  Set(xMin + d.xx, xMax + d.xx, yMin + d.yy, yMax + d.yy);
}

bool TRectDbl::InsideRect(const TRectDblRef& r) const {
  const TRectDbl& o = Deref(r);
  // Edges may coincide: (1, 2, 1, 2) lies within (1, 2, 0, 3).
  if (xMin < o.xMin) return false;
  if (o.xMax < xMax) return false;
  if (yMin < o.yMin) return false;
  if (o.yMax < yMax) return false;
  return true;
}

void TRectDbl::Write() {
  SabirTarvelo::ByteStream& s = SabirTarvelo::RequireStream();
  s.WriteDouble(xMax);
  s.WriteDouble(xMin);
  s.WriteDouble(yMax);
  s.WriteDouble(yMin);
  // U and V are refreshed from the bounds first, so the corners in the stream agree with the
  // bounds written before them.
  Create();
  U->Set(xMin, yMin);
  V->Set(xMax, yMax);
  U->Write();
  V->Write();
}

void TRectDbl::Read() {
  SabirTarvelo::ByteStream& s = SabirTarvelo::RequireStream();
  xMax = s.ReadDouble();
  xMin = s.ReadDouble();
  yMax = s.ReadDouble();
  yMin = s.ReadDouble();
  Create();
  U->Read();
  V->Read();
}

TRectRef TRectDbl::GetPixelRect() const {
  const TPtDbl& u = Deref(U);
  const TPtDbl& v = Deref(V);
  if (!MainScale) throw platform::NilObjectException();
  TPtRef a = u.Scale(MainScale());
  TPtRef b = v.Scale(MainScale());
  // Only y is negated, so a scaled corner at y 200 ends at -200 while its x is kept.
  a->y = geometry_detail::Neg(a->y);
  b->y = geometry_detail::Neg(b->y);
  auto r = std::make_shared<TRect>();
  r->Set(a, b);
  return r;
}

void TRectDbl::Create() {
  if (!U) U = std::make_shared<TPtDbl>();
  if (!V) V = std::make_shared<TPtDbl>();
}
