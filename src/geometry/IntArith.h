#pragma once
// 32-bit integer arithmetic for pixel coordinates that saturates at the int32 limits
// instead of overflowing: exact while the true result is in range.
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/Errors.h"

namespace geometry_detail {

inline int32_t Saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
inline int32_t Add(int32_t a, int32_t b) { return Saturate(int64_t{a} + b); }
inline int32_t Sub(int32_t a, int32_t b) { return Saturate(int64_t{a} - b); }
inline int32_t Mul(int32_t a, int32_t b) { return Saturate(int64_t{a} * b); }
inline int32_t Neg(int32_t a) { return Saturate(-int64_t{a}); }

template <class T>
inline T& Deref(const std::shared_ptr<T>& p) {
  if (!p) throw platform::NilObjectException();
  return *p;
}

}  // namespace geometry_detail
