#pragma once
// The fold of a position into -3.14159265 .. 3.14159265, with the result of
//   while (x > 3.14159265)  x = x - 6.2831853;
//   while (x < -3.14159265) x = x + 6.2831853;
// bit for bit, in a time that does not grow with |x|.
namespace engine {

inline constexpr double kPi = 3.14159265;
inline constexpr double kTwoPi = 6.2831853;

// Positions beyond this magnitude no longer move under the subtraction (half their
// spacing exceeds 6.2831853), so the loop above would never end. There the fold is
// the exact remainder by 6.2831853 (fmod), then folded as above.
inline constexpr double kFoldStuck = 72057594037927936.0;   // 2^56

// Non-finite values are returned as they are.
double Fold(double x);

// The loop above, one subtraction at a time, for tests and references: only for
// positions whose loop ends (|x| <= kFoldStuck) and that are not too far away.
double FoldByRepeatedSubtraction(double x);

}  // namespace engine
