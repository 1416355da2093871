// The application object as it is made, and the pendulum reading its parameters.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "geometry/Math.h"

TEST(AppObject, ConstructionValuesMenuBarAndOneInstance) {
  App::ResetForTests();
  App* a = App::Get();
  EXPECT_EQ(App::Get(), a);
  EXPECT_EQ(a->PrefVersion, 1);
  EXPECT_TRUE(a->FirstLaunch);
  EXPECT_TRUE(a->PremierLancement);
  EXPECT_FALSE(a->ParamsChanged);
  EXPECT_FALSE(a->PrinterExist);
  EXPECT_FALSE(a->SomeThingHasChanged);
  EXPECT_EQ(a->Omega, 0.0);
  EXPECT_EQ(a->NPas, 0);
  EXPECT_EQ(a->DotSize, 0);
  EXPECT_TRUE(a->PreferencesFileName.isEmpty());
  EXPECT_TRUE(a->IPAdress.isEmpty());
  EXPECT_FALSE(a->PtrSp);
  // The menu bar is installed before anything can ask for an item.
  EXPECT_EQ(a->MenuBar(), MainMenuBar::Get());
}

// Math reads Omega and Epsilon from the live object: a change shows at once.
TEST(AppObject, PendulumReadsTheApplicationParameters) {
  App::ResetForTests();
  App* a = App::Get();
  a->Omega = 2.0;
  a->Epsilon = 0.5;
  std::array<double, 2> x{0.3, 0.1}, y{};
  Math::SecondMembre(0.7, x, y);
  EXPECT_EQ(y[0], 0.1);
  EXPECT_EQ(y[1], (-std::sin(0.3)) + 0.5 * std::sin(2.0 * 0.7));
  a->Epsilon = 0.0;
  Math::SecondMembre(0.7, x, y);
  EXPECT_EQ(y[1], -std::sin(0.3));
}
