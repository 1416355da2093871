#pragma once
// A point of the phase plane: xx the position, yy the velocity (growing upwards).
// Arguments that are points or scales are shared references; an empty one raises
// platform::NilObjectException.
#include "geometry/GeometryFwd.h"

class TPtDbl {
 public:
  double xx = 0.0;
  double yy = 0.0;

  void Set(double x1, double y1);
  void Set(const TPtDblRef& q);
  // Phase plane to pixel through e (the product first, then the offset).
  TPtRef Scale(const TEchelleRef& e) const;
  TPtDblRef Mul(const TPtDblRef& q) const;
  TPtDblRef Operator_Add(const TPtDblRef& q) const;
  TPtDblRef Operator_AddRight(const TPtDblRef& q) const;
  TPtDblRef Operator_Subtract(const TPtDblRef& q) const;
  TPtDblRef Operator_SubstractRight(const TPtDblRef& q) const;
  double Len() const;
  // Complex product (xx + i yy)(r.xx + i r.yy); r is not normalised.
  TPtDblRef Rotate(const TPtDblRef& r) const;
  void Write() const;
  void Read();
  TPtDblRef Operator_Multiply(double f) const;
  TPtDblRef Operator_MultiplyRight(double f) const;
  TPtDblRef Operator_Divide(double f) const;
  // Same values as Operator_Divide: each coordinate divided by f.
  TPtDblRef Operator_DivideRight(double f) const;
  double Operator_Multiply(const TPtDblRef& q) const;
  double Operator_MultiplyRight(const TPtDblRef& q) const;
  // The offset from o turned by r; o is not added back.
  TPtDblRef Rotate(const TPtDblRef& r, const TPtDblRef& o) const;
};
