// What the text tests share: the language switch, and every text module put back to
// its start-up state around each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "texts/AutoLangModule.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

namespace texts_test {

inline void Switch(int32_t lang) {
  SabirBasic::Langage = lang;
  SabirBasic::SetLangage();
}

class FreshTexts : public ::testing::Test {
 protected:
  static void ResetAll() {
    SabirBasic::ResetForTests();
    SabirTarvelo::ResetForTests();
    AutoLangModule::ResetForTests();
  }
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
};

}  // namespace texts_test
