#include "texts/AutoLangModule.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "texts/SabirBasic.h"

namespace AutoLangModule {

bool Automatic = false;
int32_t AutoLangage = 0;

QString kAutoLangage() { return platform::AutoLangage(); }

int32_t GetAutomaticLangage() {
  AutoLangage = platform::ToInt32(platform::Val(kAutoLangage()));
  Automatic = true;
  return AutoLangage;
}

void SetPrefsLangage(QComboBox* popup) {
  if (!popup) return;
  // Refilling and selecting must not reach the pop-up's change handler.
  const QSignalBlocker block(popup);
  popup->clear();
  popup->addItem(SabirBasic::AutomaticLangage);
  popup->addItem(SabirBasic::EnglishLangage);
  popup->addItem(SabirBasic::FrenchLangage);
  int row = -1;
  if (Automatic) {
    row = 0;
  } else if (SabirBasic::Langage >= 0 && SabirBasic::Langage < popup->count() - 1) {
    row = SabirBasic::Langage + 1;
  }
  // A language without a row of its own (the update texts' German) selects no row.
  popup->setCurrentIndex(row);
}

void ResetForTests() {
  Automatic = false;
  AutoLangage = 0;
}

}  // namespace AutoLangModule
