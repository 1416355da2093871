#include "platform/Numbers.h"

#include <cmath>
#include <limits>

namespace platform {

int32_t ToInt32(double v) {
  if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);  // truncates toward zero, in range
}

}  // namespace platform
