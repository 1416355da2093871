#pragma once
// What the main window's source files share: the program's angle constants and the
// menu-item visibility helper that tolerates an item not made yet.
#include "platform/Menu.h"

namespace phasespace {

// The program's own decimal values of pi and 2 pi, not exact ones: the full view and
// the final time are made from them, and pictures and stored points depend on them.
inline constexpr double kPi = 3.14159265;
inline constexpr double kTwoPi = 6.2831853;

inline void SetItemVisible(platform::MenuItem* item, bool visible) {
  if (item) item->SetVisible(visible);
}

}  // namespace phasespace
