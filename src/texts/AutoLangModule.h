#pragma once
// The language that follows from the system's language, whether the user lets the
// system decide, and the filling of the preferences dialog's language pop-up.
#include <QString>
#include <cstdint>

class QComboBox;

namespace AutoLangModule {

extern bool Automatic;        // the language follows the system (row 0 of the pop-up)
extern int32_t AutoLangage;   // the index last obtained by GetAutomaticLangage

// The localized constant: the language index for the system's language, as decimal text.
QString kAutoLangage();

// AutoLangage := integer of Val(kAutoLangage()); Automatic := true; returns AutoLangage.
int32_t GetAutomaticLangage();

// Empties the pop-up, adds the rows Automatic / English / French in the current language
// and selects row 0 when Automatic, else row Langage + 1. Change signals are blocked
// meanwhile, so the pop-up's change handler sees only the user's choices.
void SetPrefsLangage(QComboBox* popup);

// Tests: Automatic false, AutoLangage 0, as at program start.
void ResetForTests();

}  // namespace AutoLangModule
