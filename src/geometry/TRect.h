#pragma once
// An axis-aligned pixel rectangle given by two corner points. Nothing orders the
// corners: a reversed rectangle has a negative Width or Height. Width and Height are
// plain differences (no + 1), saturating at the int32 limits.
// Reaching through an empty corner raises platform::NilObjectException.
#include <cstdint>

#include "geometry/GeometryFwd.h"
#include "geometry/TPt.h"
#include "platform/Errors.h"

class TRect {
 public:
  TPtRef LeftTop;
  TPtRef RightBottom;

  int32_t Width() const;
  int32_t Height() const;
  // Keeps the two point objects themselves (shared with the caller).
  void Set(const TPtRef& a, const TPtRef& b);
  // Copies r's corner values into this rectangle's own corners (made when missing).
  void Set(const TRectRef& r);
  TRectRef InterRect(const TRectRef& r) const;
  // Strictly inside: points on an edge are outside.
  bool IsInsideRect(int32_t px, int32_t py) const;
  TRectRef UnionRect(const TRectRef& r) const;
  // Fills left, top, Width, Height on any surface with FillRect(x, y, w, h) in its
  // current colour (platform::Graphics in the program).
  template <class Surface>
  void FillRect(Surface& g) const {
    const TPt& lt = Corner(LeftTop);
    g.FillRect(lt.x, lt.y, Width(), Height());
  }
  // left, top, right, bottom; corners are made when missing and overwritten in place.
  void Set(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void Write() const;
  void Read();
  void Create();

 private:
  static const TPt& Corner(const TPtRef& p) {
    if (!p) throw platform::NilObjectException();
    return *p;
  }
};
