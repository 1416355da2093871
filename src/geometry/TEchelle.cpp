/*
 * Builds, copies and serialises the affine scale between a phase-plane rectangle and a pixel
 * rectangle. Set derives a factor (alpha) and an offset (beta) per axis from the two rectangles.
 * When both axes must share one factor, Set also recomputes the user rectangle so that it fits the
 * pixel one. Write and Read handle the members in one fixed order, so data must be read back in
 * the order it was written.
 */
#include "geometry/TEchelle.h"

#include "geometry/ByteStream.h"
#include "geometry/IntArith.h"
#include "geometry/TPt.h"
#include "geometry/TPtDbl.h"
#include "geometry/TRect.h"
#include "geometry/TRectDbl.h"
#include "platform/Errors.h"

using geometry_detail::Deref;

void TEchelle::Set(const TRectRef& pix, const TRectDblRef& user, bool flag) {
  // Check the arguments before any member is replaced.
  Deref(pix);
  Deref(user);
  alpha = std::make_shared<TPtDbl>();
  beta = std::make_shared<TPtDbl>();
  iRect = std::make_shared<TRect>();
  xRect = std::make_shared<TRectDbl>();
  iRect->Set(pix);
  xRect->Set(user);

  TPtDbl& a = *alpha;
  TPtDbl& b = *beta;
  TRect& ir = *iRect;
  TRectDbl& xr = *xRect;
  // The pixel height is negated as an integer, so a zero height gives +0.0.
  a.xx = static_cast<double>(ir.Width()) / xr.Width();
  a.yy = static_cast<double>(geometry_detail::Neg(ir.Height())) / xr.Height();
  // beta puts xMin at the LeftTop x pixel and yMin at the RightBottom y pixel.
  b.xx = static_cast<double>(ir.LeftTop->x) - a.xx * xr.xMin;
  b.yy = static_cast<double>(ir.RightBottom->y) - a.yy * xr.yMin;
  SameScaleXY = flag;
  if (!flag) return;

  const double p = static_cast<double>(ir.Width()) / static_cast<double>(ir.Height());
  const double q = xr.Width() / xr.Height();
  // Example: pixels 400 by 200 (p = 2) and user 4 by 4 (q = 1) give a.xx = 100 and a.yy = -50;
  // since q < p, a.xx becomes 50, so both axes use 50 pixels per unit.
  if (q < p)
    a.xx = -a.yy;
  else
    a.yy = -a.xx;
  // beta is kept, and the user rectangle becomes whatever the pixel corners map back to under the
  // new factors. It therefore widens on the axis whose factor shrank.
  xr.xMin = (static_cast<double>(ir.LeftTop->x) - b.xx) / a.xx;
  xr.yMax = (static_cast<double>(ir.LeftTop->y) - b.yy) / a.yy;
  xr.yMin = (static_cast<double>(ir.RightBottom->y) - b.yy) / a.yy;
  xr.xMax = (static_cast<double>(ir.RightBottom->x) - b.xx) / a.xx;
}

void TEchelle::AssignTo(const TEchelleRef& e) {
  const TEchelle& o = Deref(e);
  // Build the copies first, so a source lacking a member leaves this scale as it was.
  auto na = std::make_shared<TPtDbl>();
  auto nb = std::make_shared<TPtDbl>();
  auto ni = std::make_shared<TRect>();
  auto nx = std::make_shared<TRectDbl>();
  na->Set(o.alpha);
  nb->Set(o.beta);
  ni->Set(o.iRect);
  nx->Set(o.xRect);
  alpha = na;
  beta = nb;
  iRect = ni;
  xRect = nx;
  SameScaleXY = o.SameScaleXY;
}

void TEchelle::Write() const {
  SabirTarvelo::ByteStream& s = SabirTarvelo::RequireStream();
  const TPtDbl& a = Deref(alpha);
  const TPtDbl& b = Deref(beta);
  const TRect& ir = Deref(iRect);
  TRectDbl& xr = Deref(xRect);
  // Every member is checked before the first write, so a missing one raises NilObjectException
  // with nothing appended.
  if (!ir.LeftTop || !ir.RightBottom) throw platform::NilObjectException();
  a.Write();
  b.Write();
  ir.Write();
  s.WriteBoolean(SameScaleXY);
  xr.Write();
}

void TEchelle::Read() {
  SabirTarvelo::ByteStream& s = SabirTarvelo::RequireStream();
  TPtDbl& a = Deref(alpha);
  TPtDbl& b = Deref(beta);
  TRect& ir = Deref(iRect);
  TRectDbl& xr = Deref(xRect);
  if (!ir.LeftTop || !ir.RightBottom) throw platform::NilObjectException();
  a.Read();
  b.Read();
  ir.Read();
  // SameScaleXY sits between iRect and xRect, matching the order Write uses.
  SameScaleXY = s.ReadBoolean();
  xr.Read();
}

void TEchelle::Create() {
  if (!alpha) alpha = std::make_shared<TPtDbl>();
  if (!beta) beta = std::make_shared<TPtDbl>();
  if (!iRect) iRect = std::make_shared<TRect>();
  // iRect's Create and xRect's reset run even on existing members; existing alpha and beta keep
  // their values.
  iRect->Create();
  if (!xRect) xRect = std::make_shared<TRectDbl>();
  xRect->Set(0.0, 0.0, 0.0, 0.0);
}
