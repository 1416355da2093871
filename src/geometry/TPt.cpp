/*
 * Implements the integer pixel point. Arithmetic returns new points built by NewPt, and distances
 * come from the saturating helpers. Conversions to the phase plane go through a scale, and
 * serialisation goes through the shared byte stream. Integer results pass through Add, Sub, Mul
 * and Neg, and doubles come back through platform::ToInt32, so no result overflows. Squared
 * distances saturate at INT32_MAX before they become doubles.
 */
#include "geometry/TPt.h"

#include <cmath>

#include "geometry/ByteStream.h"
#include "geometry/IntArith.h"
#include "geometry/TEchelle.h"
#include "geometry/TPtDbl.h"
#include "platform/Numbers.h"

using namespace geometry_detail;

namespace {
TPtRef NewPt(int32_t x, int32_t y) {
  auto p = std::make_shared<TPt>();
  p->Set(x, y);
  return p;
}
// (dx² + dy²) in saturating 32-bit integers.
int32_t SquaredSum(int32_t dx, int32_t dy) { return Add(Mul(dx, dx), Mul(dy, dy)); }
}  // namespace

TPtRef TPt::Operator_Add(const TPtRef& q) const {
  const TPt& o = Deref(q);
  return NewPt(Add(x, o.x), Add(y, o.y));
}

TPtRef TPt::Operator_Subtract(const TPtRef& q) const {
  const TPt& o = Deref(q);
  return NewPt(Sub(x, o.x), Sub(y, o.y));
}

TPtRef TPt::Rotate(double a) const {
  auto c = std::make_shared<TPtDbl>();
  c->Set(std::cos(a), std::sin(a));
  return Rotate(c);
}

double TPt::DistanceTo(int32_t x1, int32_t y1) const {
  // Example: from (0, 0) to (3, 4) gives sqrt(9 + 16) = 5. For far-apart points the sum saturates
  // at INT32_MAX, so the distance tops out near 46341.
  return std::sqrt(static_cast<double>(SquaredSum(Sub(x1, x), Sub(y1, y))));
}

double TPt::DistanceTo(const TPtRef& q) const {
  const TPt& o = Deref(q);
  return std::sqrt(static_cast<double>(SquaredSum(Sub(o.x, x), Sub(o.y, y))));
}

void TPt::Set(int32_t x1, int32_t y1) {
  x = x1;
  y = y1;
}

double TPt::D2To(const TPtRef& q) const {
  const TPt& o = Deref(q);
  return static_cast<double>(SquaredSum(Sub(o.x, x), Sub(o.y, y)));
}

double TPt::D2To(int32_t x1, int32_t y1) const {
  return static_cast<double>(SquaredSum(Sub(x1, x), Sub(y1, y)));
}

void TPt::Write() const {
  SabirTarvelo::ByteStream& s = SabirTarvelo::RequireStream();
  s.WriteInt32(x);
  s.WriteInt32(y);
}

void TPt::Read() {
  SabirTarvelo::ByteStream& s = SabirTarvelo::RequireStream();
  x = s.ReadInt32();
  y = s.ReadInt32();
}

void TPt::Set(const TPtRef& q) {
  const TPt& o = Deref(q);
  x = o.x;
  y = o.y;
}

TPtRef TPt::Operator_AddRight(const TPtRef& q) const {
  const TPt& o = Deref(q);
  return NewPt(Add(o.x, x), Add(o.y, y));
}

TPtRef TPt::Operator_SubtractRight(const TPtRef& q) const {
  const TPt& o = Deref(q);
  // The reverse difference: q minus this point.
  return NewPt(Sub(o.x, x), Sub(o.y, y));
}

TPtRef TPt::Mul(const TPtRef& q) const {
  const TPt& o = Deref(q);
  // A component-wise product, not a dot product; each coordinate saturates on its own.
  return NewPt(geometry_detail::Mul(x, o.x), geometry_detail::Mul(y, o.y));
}

TPtDblRef TPt::InvScale(const TEchelleRef& e) const {
  const TEchelle& sc = Deref(e);
  const TPtDbl& alpha = Deref(sc.alpha);
  const TPtDbl& beta = Deref(sc.beta);
  auto r = std::make_shared<TPtDbl>();
  // Inverts TPtDbl::Scale: value = (pixel - beta) / alpha on each axis. A zero alpha gives an
  // infinite or NaN coordinate.
  r->Set((static_cast<double>(x) - beta.xx) / alpha.xx,
         (static_cast<double>(y) - beta.yy) / alpha.yy);
  return r;
}

TPtDblRef TPt::Operator_Divide(const TPtDblRef& d) const {
  const TPtDbl& o = Deref(d);
  auto r = std::make_shared<TPtDbl>();
  r->Set(static_cast<double>(x) / o.xx, static_cast<double>(y) / o.yy);
  return r;
}

double TPt::D2To(const TPtRef& A, const TPtRef& B, double& t) const {
  const TPt& a = Deref(A);
  const TPt& b = Deref(B);
  // The differences are taken in saturating integers, then the projection is done in doubles: t =
  // ((P - A)·(B - A)) / |B - A|², with foot F = A + t(B - A). Example: A (0, 0), B (10, 0) and P
  // (5, 3) give t = 0.5, F = (5, 0) and a result of 9.
  const double dx = static_cast<double>(Sub(b.x, a.x));
  const double dy = static_cast<double>(Sub(b.y, a.y));
  const double num = dx * static_cast<double>(Sub(x, a.x)) + dy * static_cast<double>(Sub(y, a.y));
  const double den = dx * dx + dy * dy;
  t = num / den;
  const double fx = static_cast<double>(a.x) + dx * t;
  const double fy = static_cast<double>(a.y) + dy * t;
  const double ex = fx - static_cast<double>(x);
  const double ey = fy - static_cast<double>(y);
  return ex * ex + ey * ey;
}

TPtRef TPt::Rotate(const TPtDblRef& c) const {
  const TPtDbl& cs = Deref(c);
  const double dx = static_cast<double>(x);
  const double dy = static_cast<double>(y);
  const double u = dx * cs.xx + dy * cs.yy;
  // c.xx and c.yy act as cosine and sine: u = x cos + y sin and v = -x sin + y cos. Example: (1,
  // 0) with c = (0, 1) gives (0, -1).
  const double v = static_cast<double>(Neg(x)) * cs.yy + dy * cs.xx;
  return NewPt(platform::ToInt32(u), platform::ToInt32(v));
}

TPtRef TPt::Operator_Multiply(double f) const {
  // ToInt32 truncates each product toward zero: (3, -3) times 0.5 gives (1, -1).
  return NewPt(platform::ToInt32(static_cast<double>(x) * f),
               platform::ToInt32(static_cast<double>(y) * f));
}

TPtRef TPt::Operator_MultiplyRight(double f) const { return Operator_Multiply(f); }

double TPt::Len() {
  // Len stores its result in Length, which is why it is not const.
  Length = std::sqrt(static_cast<double>(SquaredSum(x, y)));
  return Length;
}
