// The automatic language and the language pop-up of the preferences dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <climits>

#include "platform/Seams.h"
#include "texts/AutoLangModule.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"
#include "texts_fixture.h"

namespace {

// Fixture that puts every text module back to its start-up state before and after each test, and
// holds a platform::ScopedHooks for the whole test. The tests below replace
// platform::hooks().autoLangage while that member is alive.
class AutoLangTest : public texts_test::FreshTexts {
 protected:
  platform::ScopedHooks hooks_;
};

// A pop-up that counts the change notifications reaching its handler.
struct Popup {
  // The handler counts every currentIndexChanged the box emits, including those a refill of the
  // box would cause. A count of zero after SetPrefsLangage therefore shows that filling the pop-up
  // raised no change notification.
  QComboBox box;
  int changes = 0;
  Popup() {
    QObject::connect(&box, &QComboBox::currentIndexChanged, [this] { ++changes; });
  }
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < box.count(); ++i) rows << box.itemText(i);
    return rows;
  }
};

}  // namespace

// Each case sets the hook's string and expects three things: kAutoLangage() returns it unchanged,
// and GetAutomaticLangage both returns the expected index and stores it in AutoLangage. For
// example, " 1 " and "1\n" give 1, "1.9" gives 1, and "" and "fr" give 0.
TEST_F(AutoLangTest, AutomaticLanguageFollowsTheSystemsLocalizedConstant) {
  struct Case {
    const char* constant;
    int32_t expected;
  };
  const Case cases[] = {
      {"1", 1}, {"0", 0}, {" 1 ", 1}, {"1\n", 1}, {"2", 2}, {"1.9", 1}, {"", 0}, {"fr", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.constant);
    // Setting Automatic to false and AutoLangage to -5 before each case lets the checks show that
    // the call wrote both values rather than leaving them as they were.
    AutoLangModule::Automatic = false;
    AutoLangModule::AutoLangage = -5;
    platform::hooks().autoLangage = [&] { return QString::fromUtf8(c.constant); };
    EXPECT_EQ(AutoLangModule::kAutoLangage(), QString::fromUtf8(c.constant));
    EXPECT_EQ(AutoLangModule::GetAutomaticLangage(), c.expected);
    EXPECT_EQ(AutoLangModule::AutoLangage, c.expected);
    EXPECT_TRUE(AutoLangModule::Automatic);   // even for an index without texts
  }
}

// Mirrors start-up: the automatic language is stored in Langage and then applied by SetLangage.
// The preferences title shows which language took effect, French for "1" and English for "0".
TEST_F(AutoLangTest, StartUpChainAppliesTheSystemLanguage) {
  platform::hooks().autoLangage = [] { return QStringLiteral("1"); };
  SabirBasic::Langage = 1;
  SabirBasic::Langage = AutoLangModule::GetAutomaticLangage();
  SabirBasic::SetLangage();
  EXPECT_EQ(SabirBasic::PrefsDlgTitle, "Préférences");
  platform::hooks().autoLangage = [] { return QStringLiteral("0"); };
  SabirBasic::Langage = AutoLangModule::GetAutomaticLangage();
  SabirBasic::SetLangage();
  EXPECT_EQ(SabirBasic::PrefsDlgTitle, "Preferences");
}

// The row texts follow the language last applied by SetLangage. The selected row follows the flag:
// row 0 when Automatic is set, otherwise 1 for Langage 0 and 2 for Langage 1. Changes stays 0
// because the fill notifies nothing.
TEST_F(AutoLangTest, PopupRowsFollowTheLanguageAndTheFlag) {
  struct Case {
    int32_t langage;
    bool automatic;
    QStringList rows;
    int selected;
  };
  const QStringList english = {"Automatic", "English", "French"};
  const QStringList french = {"Automatique", "Anglais", "Français"};
  const Case cases[] = {
      {0, false, english, 1},
      {1, false, french, 2},
      {0, true, english, 0},
      {1, true, french, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.langage << " automatic " << c.automatic);
    SabirBasic::Langage = c.langage;
    SabirBasic::SetLangage();
    AutoLangModule::Automatic = c.automatic;
    Popup p;
    AutoLangModule::SetPrefsLangage(&p.box);
    EXPECT_EQ(p.Rows(), c.rows);
    EXPECT_EQ(p.box.currentIndex(), c.selected);
    EXPECT_EQ(p.changes, 0);
  }
}

// The user's pick of row 1 is the only notification. Each later refill selects row 2 again from
// Langage 1, not from the box's current row. A count of three after two refills shows the rows are
// replaced, not added to.
TEST_F(AutoLangTest, RefillingTwiceKeepsThreeRowsAndNeverNotifies) {
  SabirBasic::Langage = 1;
  SabirBasic::SetLangage();
  Popup p;
  AutoLangModule::SetPrefsLangage(&p.box);
  p.box.setCurrentIndex(1);   // the user picks English
  EXPECT_EQ(p.changes, 1);
  AutoLangModule::SetPrefsLangage(&p.box);
  AutoLangModule::SetPrefsLangage(&p.box);
  EXPECT_EQ(p.box.count(), 3);
  EXPECT_EQ(p.box.currentIndex(), 2);
  EXPECT_EQ(p.changes, 1);
}

// With no SetLangage call every text is still empty, so the three rows are empty strings. The
// selection is still worked out from the reset Langage.
TEST_F(AutoLangTest, BeforeAnySwitchTheRowsAreEmpty) {
  Popup p;
  AutoLangModule::SetPrefsLangage(&p.box);
  EXPECT_EQ(p.Rows(), QStringList({"", "", ""}));
  EXPECT_EQ(p.box.currentIndex(), 1);   // Langage 0, not automatic
}

// A language without a row of its own (the update texts' German, or a damaged
// preferences file) selects no row and does not fail.
TEST_F(AutoLangTest, LanguageWithoutARowSelectsNone) {
  SabirBasic::Langage = 0;
  SabirBasic::SetLangage();
  // Every value here, including both ends of the int32 range, must leave exactly three rows and no
  // selection. In particular -1 must not land on row 0 the way 0 lands on row 1.
  for (int32_t lang : {2, -1, -2, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(lang);
    SabirBasic::Langage = lang;
    Popup p;
    AutoLangModule::SetPrefsLangage(&p.box);
    EXPECT_EQ(p.box.count(), 3);
    EXPECT_EQ(p.box.currentIndex(), -1);
    EXPECT_EQ(p.changes, 0);
  }
  // The call passes as long as it returns without a crash.
  AutoLangModule::SetPrefsLangage(nullptr);   // no pop-up: nothing to fill
}
