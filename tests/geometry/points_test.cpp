// Pixel and phase-plane points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "geometry/TPt.h"
#include "geometry/TPtDbl.h"
#include "geometry_fixture.h"
#include "platform/Errors.h"

namespace {

using namespace geometry_test;

// A default TPt has x, y and the stored Length all at zero, so Length reads zero before any Len
// call.
TEST(TPt, NewPointIsOriginWithZeroLength) {
  TPt p;
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(p.Length, 0.0);
}

TEST(TPt, OperationsReturningPoints) {
  auto p = Pt(3, 4);
  auto q = Pt(1, -2);
  struct Case { const char* what; TPtRef r; int32_t x, y; };
  const Case cases[] = {
      {"Add", p->Operator_Add(q), 4, 2},
      {"AddRight", p->Operator_AddRight(q), 4, 2},
      {"Subtract", p->Operator_Subtract(q), 2, 6},
      {"SubtractRight", p->Operator_SubtractRight(q), -2, -6},
      {"Mul", p->Mul(Pt(2, -1)), 6, -4},
      {"Multiply", p->Operator_Multiply(2.0), 6, 8},
      {"MultiplyRight", p->Operator_MultiplyRight(2.0), 6, 8},
      {"Multiply toward zero", p->Operator_Multiply(-0.9), -2, -3},
      {"Rotate c=(0,1) of (10,0)", Pt(10, 0)->Rotate(PtD(0, 1)), 0, -10},
      {"Rotate c=(0,1) of (0,10)", Pt(0, 10)->Rotate(PtD(0, 1)), 10, 0},
      {"Rotate angle 0", Pt(7, -3)->Rotate(0.0), 7, -3},
  };
  // Comparing the raw pointers shows that each operation returns a new object and never hands back
  // the left operand.
  for (const Case& c : cases) {
    EXPECT_EQ(c.r->x, c.x) << c.what;
    EXPECT_EQ(c.r->y, c.y) << c.what;
    EXPECT_NE(c.r.get(), p.get()) << c.what;
  }
  // Operands unchanged.
  EXPECT_EQ(p->x, 3);
  EXPECT_EQ(p->y, 4);
  EXPECT_EQ(q->x, 1);
  EXPECT_EQ(q->y, -2);
}

// Len computes sqrt(x² + y²) and also stores it in Length. Set does not refresh Length, so after
// Set(6, 8) it still holds 5 until Len is called again and gives 10.
TEST(TPt, LenIsStoredUntilCalledAgain) {
  auto p = Pt(3, 4);
  EXPECT_EQ(p->Len(), 5.0);
  EXPECT_EQ(p->Length, 5.0);
  p->Set(6, 8);
  EXPECT_EQ(p->Length, 5.0);
  EXPECT_EQ(p->Len(), 10.0);
}

// Both the coordinate form and the point form are checked; D2To is the squared distance, 3² + 4² =
// 25, with no square root.
TEST(TPt, Distances) {
  auto o = Pt(0, 0);
  EXPECT_EQ(o->DistanceTo(3, 4), 5.0);
  EXPECT_EQ(o->DistanceTo(Pt(3, 4)), 5.0);
  EXPECT_EQ(o->D2To(3, 4), 25.0);
  EXPECT_EQ(o->D2To(Pt(3, 4)), 25.0);
}

// D2To(A, B, t) gives the squared distance to the infinite line through A and B, and writes t, the
// position of the foot of the perpendicular measured along A→B. For (5,-3) the foot is (5,0), so t
// = 0.5 and d² = 9. For (20,5), t = 2 lies beyond B and d² = 25, so the foot is not clamped to the
// segment. For (-10,0), t = -1 and d² = 0.
TEST(TPt, DistanceToLine) {
  auto A = Pt(0, 0), B = Pt(10, 0);
  struct Case { int32_t x, y; double d2, t; };
  const Case cases[] = {{5, -3, 9.0, 0.5}, {20, 5, 25.0, 2.0}, {-10, 0, 0.0, -1.0}};
  for (const Case& c : cases) {
    // Because t starts at 99, a match proves that D2To wrote it.
    double t = 99.0;
    EXPECT_EQ(Pt(c.x, c.y)->D2To(A, B, t), c.d2);
    EXPECT_EQ(t, c.t);
  }
  double t = 0.0;
  // When A == B the direction has zero length, so 0/0 makes both the result and t NaN rather than
  // raising an error.
  EXPECT_TRUE(std::isnan(Pt(3, 4)->D2To(A, Pt(0, 0), t)));  // A == B
  EXPECT_TRUE(std::isnan(t));
}

TEST(TPt, DivideByPhasePlanePoint) {
  auto r = Pt(3, 4)->Operator_Divide(PtD(2.0, 4.0));
  EXPECT_EQ(r->xx, 1.5);
  EXPECT_EQ(r->yy, 1.0);
  auto z = Pt(1, 0)->Operator_Divide(PtD(0.0, 0.0));
  EXPECT_EQ(z->xx, std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(z->yy));
}

// Set(q) copies q's coordinates, so a later q->Set does not reach p.
TEST(TPt, SetCopiesValuesNotTheObject) {
  auto q = Pt(5, 6);
  TPt p;
  p.Set(q);
  q->Set(1, 1);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 6);
}

// Integer results outside the 32-bit range saturate instead of overflowing.
TEST(TPt, IntegerOverflowSaturates) {
  // Mul: 65536 * 65536 = 2^32 and 65536 * -65536 = -2^32 saturate to kMax and kMin. AddRight: kMax
  // + kMax gives kMax while 5 + 5 stays 10. SubtractRight computes q - p = kMin - 1, which gives
  // kMin. A NaN factor converts to kMin. Rotating (kMin, 0) by (0,1) gives y = -kMin = 2^31, which
  // saturates to kMax.
  struct Case { const char* what; TPtRef r; int32_t x, y; };
  const Case cases[] = {
      {"Add", Pt(kMax, kMin)->Operator_Add(Pt(1, -1)), kMax, kMin},
      {"AddRight", Pt(kMax, 5)->Operator_AddRight(Pt(kMax, 5)), kMax, 10},
      {"Subtract", Pt(kMin, kMax)->Operator_Subtract(Pt(1, -1)), kMin, kMax},
      {"SubtractRight", Pt(1, 0)->Operator_SubtractRight(Pt(kMin, 0)), kMin, 0},
      {"Mul", Pt(65536, -65536)->Mul(Pt(65536, 65536)), kMax, kMin},
      {"Multiply huge", Pt(2, -2)->Operator_Multiply(1e300), kMax, kMin},
      {"Multiply inf", Pt(1, -1)->Operator_Multiply(std::numeric_limits<double>::infinity()), kMax, kMin},
      {"Multiply NaN", Pt(1, 1)->Operator_Multiply(std::numeric_limits<double>::quiet_NaN()), kMin, kMin},
      {"Rotate INT32_MIN", Pt(kMin, 0)->Rotate(PtD(0, 1)), 0, kMax},
      {"Rotate NaN", Pt(1, 1)->Rotate(std::numeric_limits<double>::quiet_NaN()), kMin, kMin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.r->x, c.x) << c.what;
    EXPECT_EQ(c.r->y, c.y) << c.what;
  }
  // Squared distances saturate at INT32_MAX before the conversion.
  EXPECT_EQ(Pt(0, 0)->D2To(kMax, 0), static_cast<double>(kMax));
  // Each difference is about 2^32, so the squared sum saturates at kMax and the distance is
  // sqrt(kMax).
  EXPECT_EQ(Pt(kMin, kMin)->DistanceTo(kMax, kMax), std::sqrt(static_cast<double>(kMax)));
  // 50000² * 2 = 5e9 exceeds kMax (about 2.147e9), so Len gives sqrt(kMax) instead of about
  // 70710.7.
  auto big = Pt(50000, 50000);
  EXPECT_EQ(big->Len(), std::sqrt(static_cast<double>(kMax)));
  // Still exact just inside the range: 46340² + 0 fits.
  EXPECT_EQ(Pt(46340, 0)->Len(), 46340.0);
}

// Every operation that receives an empty reference throws NilObjectException, and p keeps its
// coordinates afterwards.
TEST(TPt, MissingArgumentRaisesNilObject) {
  auto p = Pt(1, 2);
  TPtRef none;
  double t = 0.0;
  EXPECT_THROW(p->Operator_Add(none), platform::NilObjectException);
  EXPECT_THROW(p->Operator_SubtractRight(none), platform::NilObjectException);
  EXPECT_THROW(p->Set(none), platform::NilObjectException);
  EXPECT_THROW(p->D2To(none, p, t), platform::NilObjectException);
  EXPECT_THROW(p->Rotate(TPtDblRef{}), platform::NilObjectException);
  EXPECT_THROW(p->InvScale(TEchelleRef{}), platform::NilObjectException);
  EXPECT_EQ(p->x, 1);
}

// SubstractRight gives q - p = (-1, -1.5). Rotate by (0,1) turns (1,0) into (0,1), the opposite
// sense from TPt's Rotate, which turned (10,0) into (0,-10). A rotation point that is not
// normalised also scales: (1,0) by (2,0) gives (2,0).
TEST(TPtDbl, OperationsReturningPoints) {
  auto p = PtD(1.5, 2.0);
  auto q = PtD(0.5, 0.5);
  struct Case { const char* what; TPtDblRef r; double x, y; };
  const Case cases[] = {
      {"Subtract", p->Operator_Subtract(q), 1.0, 1.5},
      {"SubstractRight", p->Operator_SubstractRight(q), -1.0, -1.5},
      {"Add", p->Operator_Add(q), 2.0, 2.5},
      {"AddRight", p->Operator_AddRight(q), 2.0, 2.5},
      {"Mul", p->Mul(PtD(2.0, -1.0)), 3.0, -2.0},
      {"Multiply", p->Operator_Multiply(2.0), 3.0, 4.0},
      {"MultiplyRight", p->Operator_MultiplyRight(2.0), 3.0, 4.0},
      {"Divide", p->Operator_Divide(2.0), 0.75, 1.0},
      {"DivideRight", p->Operator_DivideRight(2.0), 0.75, 1.0},
      {"Rotate (1,0)", PtD(1, 0)->Rotate(PtD(0, 1)), 0.0, 1.0},
      {"Rotate (0,1)", PtD(0, 1)->Rotate(PtD(0, 1)), -1.0, 0.0},
      {"Rotate unnormalised", PtD(1, 0)->Rotate(PtD(2, 0)), 2.0, 0.0},
      {"Rotate about centre", PtD(2, 1)->Rotate(PtD(0, 1), PtD(1, 1)), 0.0, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.r->xx, c.x) << c.what;
    EXPECT_EQ(c.r->yy, c.y) << c.what;
  }
  // The operands of all the cases above keep their values.
  EXPECT_EQ(p->xx, 1.5);
  EXPECT_EQ(p->yy, 2.0);
}

// Multiplying by a TPtDbl gives the dot product 1*3 + 2*4 = 11. Division by zero is IEEE: ±inf for
// nonzero coordinates and NaN for 0/0.
TEST(TPtDbl, ScalarsAndDivisionByZero) {
  EXPECT_EQ(PtD(1, 2)->Operator_Multiply(PtD(3, 4)), 11.0);
  EXPECT_EQ(PtD(1, 2)->Operator_MultiplyRight(PtD(3, 4)), 11.0);
  EXPECT_EQ(PtD(3, 4)->Len(), 5.0);
  auto d = PtD(1.0, -1.0)->Operator_Divide(0.0);
  EXPECT_EQ(d->xx, std::numeric_limits<double>::infinity());
  EXPECT_EQ(d->yy, -std::numeric_limits<double>::infinity());
  auto n = PtD(0.0, 0.0)->Operator_Divide(0.0);
  EXPECT_TRUE(std::isnan(n->xx));
  EXPECT_TRUE(std::isnan(n->yy));
}

// A default TPtDbl is (0,0). Set(q) copies q's values, so a later q->Set does not reach p. An
// empty point or an empty scale throws.
TEST(TPtDbl, SetCopiesValues) {
  TPtDbl p;
  EXPECT_EQ(p.xx, 0.0);
  EXPECT_EQ(p.yy, 0.0);
  p.Set(-1.0, 1.0);
  EXPECT_EQ(p.xx, -1.0);
  auto q = PtD(4.0, 5.0);
  p.Set(q);
  q->Set(0.0, 0.0);
  EXPECT_EQ(p.xx, 4.0);
  EXPECT_EQ(p.yy, 5.0);
  EXPECT_THROW(p.Set(TPtDblRef{}), platform::NilObjectException);
  EXPECT_THROW(p.Scale(TEchelleRef{}), platform::NilObjectException);
}

}  // namespace
