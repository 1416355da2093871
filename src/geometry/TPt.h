#pragma once
// A point in the pixel coordinates of a canvas: x to the right, y downwards.
//
// Integer arithmetic: sums, differences, products, squares and negations of
// coordinates are 32-bit operations that saturate at INT32_MIN / INT32_MAX instead of
// overflowing. Results are exact while they stay in range. Doubles become integers
// through platform::ToInt32 (toward zero, saturating, NaN -> INT32_MIN).
//
// Arguments that are points or scales are shared references; an empty one raises
// platform::NilObjectException.
#include <cstdint>

#include "geometry/GeometryFwd.h"

class TPt {
 public:
  int32_t x = 0;
  int32_t y = 0;
  // Length as computed by the last call of Len(); nothing else writes it.
  double Length = 0.0;

  TPtRef Operator_Add(const TPtRef& q) const;
  TPtRef Operator_Subtract(const TPtRef& q) const;
  TPtRef Rotate(double a) const;
  double DistanceTo(int32_t x1, int32_t y1) const;
  double DistanceTo(const TPtRef& q) const;
  void Set(int32_t x1, int32_t y1);
  double D2To(const TPtRef& q) const;
  double D2To(int32_t x1, int32_t y1) const;
  void Write() const;
  void Read();
  void Set(const TPtRef& q);
  TPtRef Operator_AddRight(const TPtRef& q) const;
  TPtRef Operator_SubtractRight(const TPtRef& q) const;
  TPtRef Mul(const TPtRef& q) const;
  TPtDblRef InvScale(const TEchelleRef& e) const;
  TPtDblRef Operator_Divide(const TPtDblRef& d) const;
  // Squared distance to the whole line through A and B; t receives the foot's
  // parameter (0 at A, 1 at B, not limited to 0..1). A == B gives NaN for both.
  double D2To(const TPtRef& A, const TPtRef& B, double& t) const;
  TPtRef Rotate(const TPtDblRef& c) const;
  TPtRef Operator_Multiply(double f) const;
  TPtRef Operator_MultiplyRight(double f) const;
  double Len();
};
