#pragma once
// The affine map between a phase-plane rectangle (xRect) and a pixel rectangle (iRect):
// pixel = value * alpha + beta on each axis, alpha.yy negative for ordered rectangles so
// that velocities grow upwards while pixel rows grow downwards.
// Set and AssignTo never modify the members the scale already has: they make new ones.
#include "geometry/GeometryFwd.h"

class TEchelle {
 public:
  TRectRef iRect;
  TRectDblRef xRect;
  TPtDblRef alpha;
  TPtDblRef beta;
  bool SameScaleXY = false;

  // Maps user onto pix; with flag true both axes get the factor of smaller magnitude.
  void Set(const TRectRef& pix, const TRectDblRef& user, bool flag);
  // Fills this scale with copies of e's members.
  void AssignTo(const TEchelleRef& e);
  // alpha, beta, iRect, SameScaleXY, xRect.
  void Write() const;
  void Read();
  // Makes missing members; sets xRect back to (0, 0, 0, 0).
  void Create();
};
