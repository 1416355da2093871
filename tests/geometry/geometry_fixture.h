// Small builders shared by the geometry tests: a point or rectangle set in one call.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "geometry/TPt.h"
#include "geometry/TPtDbl.h"
#include "geometry/TRect.h"
#include "geometry/TRectDbl.h"

namespace geometry_test {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

inline TRectRef R(int32_t l, int32_t t, int32_t r, int32_t b) {
  auto x = std::make_shared<TRect>();
  x->Set(l, t, r, b);
  return x;
}
inline TRectDblRef RD(double a, double b, double c, double d) {
  auto x = std::make_shared<TRectDbl>();
  x->Set(a, b, c, d);
  return x;
}
inline TPtRef Pt(int32_t x, int32_t y) {
  auto p = std::make_shared<TPt>();
  p->Set(x, y);
  return p;
}
inline TPtDblRef PtD(double x, double y) {
  auto p = std::make_shared<TPtDbl>();
  p->Set(x, y);
  return p;
}

}  // namespace geometry_test
