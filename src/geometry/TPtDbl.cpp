/*
 * Implements the phase-plane point in doubles. Each arithmetic operation returns a new point made
 * by NewPt and leaves both operands unchanged. Scale maps the point to pixels through a scale's
 * alpha and beta. Write and Read move two doubles through the shared byte stream, xx first.
 */
#include "geometry/TPtDbl.h"

#include <cmath>

#include "geometry/ByteStream.h"
#include "geometry/IntArith.h"
#include "geometry/TEchelle.h"
#include "geometry/TPt.h"
#include "platform/Numbers.h"

using geometry_detail::Deref;

namespace {
TPtDblRef NewPt(double xx, double yy) {
  auto p = std::make_shared<TPtDbl>();
  p->Set(xx, yy);
  return p;
}
}  // namespace

void TPtDbl::Set(double x1, double y1) {
  xx = x1;
  yy = y1;
}

void TPtDbl::Set(const TPtDblRef& q) {
  const TPtDbl& o = Deref(q);
  xx = o.xx;
  yy = o.yy;
}

TPtRef TPtDbl::Scale(const TEchelleRef& e) const {
  const TEchelle& sc = Deref(e);
  const TPtDbl& alpha = Deref(sc.alpha);
  const TPtDbl& beta = Deref(sc.beta);
  // Example: alpha (100, -50), beta (20, 220) and point (1, 2) give (120, 120) before ToInt32
  // truncates.
  const double u = xx * alpha.xx + beta.xx;
  const double v = yy * alpha.yy + beta.yy;
  auto p = std::make_shared<TPt>();
  p->Set(platform::ToInt32(u), platform::ToInt32(v));
  return p;
}

TPtDblRef TPtDbl::Mul(const TPtDblRef& q) const {
  const TPtDbl& o = Deref(q);
  return NewPt(xx * o.xx, yy * o.yy);
}

TPtDblRef TPtDbl::Operator_Add(const TPtDblRef& q) const {
  const TPtDbl& o = Deref(q);
  return NewPt(xx + o.xx, yy + o.yy);
}

TPtDblRef TPtDbl::Operator_AddRight(const TPtDblRef& q) const {
  const TPtDbl& o = Deref(q);
  return NewPt(o.xx + xx, o.yy + yy);
}

TPtDblRef TPtDbl::Operator_Subtract(const TPtDblRef& q) const {
  const TPtDbl& o = Deref(q);
  return NewPt(xx - o.xx, yy - o.yy);
}

TPtDblRef TPtDbl::Operator_SubstractRight(const TPtDblRef& q) const {
  const TPtDbl& o = Deref(q);
  // The reverse difference: q minus this point.
  return NewPt(o.xx - xx, o.yy - yy);
}

double TPtDbl::Len() const { return std::sqrt(xx * xx + yy * yy); }

TPtDblRef TPtDbl::Rotate(const TPtDblRef& r) const {
  const TPtDbl& o = Deref(r);
  // Example: (1, 0) times r = (0, 1) gives (0, 1), a quarter turn counter-clockwise in the phase
  // plane.
  return NewPt(xx * o.xx - yy * o.yy, xx * o.yy + yy * o.xx);
}

void TPtDbl::Write() const {
  SabirTarvelo::ByteStream& s = SabirTarvelo::RequireStream();
  s.WriteDouble(xx);
  s.WriteDouble(yy);
}

void TPtDbl::Read() {
  SabirTarvelo::ByteStream& s = SabirTarvelo::RequireStream();
  xx = s.ReadDouble();
  yy = s.ReadDouble();
}

TPtDblRef TPtDbl::Operator_Multiply(double f) const { return NewPt(xx * f, yy * f); }
TPtDblRef TPtDbl::Operator_MultiplyRight(double f) const { return NewPt(xx * f, yy * f); }
// f is not checked: a zero f gives infinities, or NaN for a zero coordinate.
TPtDblRef TPtDbl::Operator_Divide(double f) const { return NewPt(xx / f, yy / f); }
TPtDblRef TPtDbl::Operator_DivideRight(double f) const { return NewPt(xx / f, yy / f); }

double TPtDbl::Operator_Multiply(const TPtDblRef& q) const {
  const TPtDbl& o = Deref(q);
  // A dot product; the component-wise product is Mul.
  return xx * o.xx + yy * o.yy;
}

double TPtDbl::Operator_MultiplyRight(const TPtDblRef& q) const {
  const TPtDbl& o = Deref(q);
  return o.xx * xx + o.yy * yy;
}

TPtDblRef TPtDbl::Rotate(const TPtDblRef& r, const TPtDblRef& o) const {
  const TPtDbl& rr = Deref(r);
  const TPtDbl& c = Deref(o);
  const double dx = xx - c.xx;
  const double dy = yy - c.yy;
  // The same formula as the one-argument Rotate, applied to this point minus o.
  return NewPt(dx * rr.xx - dy * rr.yy, dx * rr.yy + dy * rr.xx);
}
