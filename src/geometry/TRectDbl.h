#pragma once
// An axis-aligned rectangle of the phase plane: four bounds, with the corner points
// U = (xMin, yMin) and V = (xMax, yMax). Nothing orders a minimum against its maximum.
// Every Set brings U and V in line with the bounds, in their existing objects.
// An empty argument raises platform::NilObjectException.
#include "geometry/GeometryFwd.h"

class TRectDbl {
 public:
  double xMin = 0.0;
  double xMax = 0.0;
  double yMin = 0.0;
  double yMax = 0.0;
  TPtDblRef U;
  TPtDblRef V;

  double Width() const;
  double Height() const;
  // Both x bounds first, then both y bounds.
  void Set(double xMin1, double xMax1, double yMin1, double yMax1);
  // p gives (xMin, yMin), q (xMax, yMax); neither is kept.
  void Set(const TPtDblRef& p, const TPtDblRef& q);
  // Copies r's bounds (not its U and V).
  void Set(const TRectDblRef& r);
  TRectDblRef InterRect(const TRectDblRef& r) const;
  TRectDblRef UnionRect(const TRectDblRef& r) const;
  // Moves the bounds by p, and U and V with them.
  void Shift(const TPtDblRef& p);
  // True when this rectangle lies within r, edges included.
  bool InsideRect(const TRectDblRef& r) const;
  // Eight doubles: xMax, xMin, yMax, yMin, then U and V (xx, yy each).
  void Write();
  void Read();
  // This rectangle in the pixels of the main window's scale. The corners are mapped
  // from U and V, and their y is negated, so an ordered rectangle has a positive
  // Width and Height while its y values are the negatives of canvas rows.
  TRectRef GetPixelRect() const;
  void Create();

  // How GetPixelRect reaches the main window's scale: the main window installs it.
  // While none is installed (or it gives no scale) GetPixelRect raises
  // platform::NilObjectException, as for a missing scale.
  using ScaleAccessor = TEchelleRef (*)();
  static ScaleAccessor MainScale;
};
