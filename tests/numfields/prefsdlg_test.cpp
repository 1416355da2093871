// The preferences dialog: what the user sees, the language pop-up acting at once, the
// orientation pair, the reference length in both units, and OK / Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <vector>

#include "numfields/PrefsDlg.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "state_wait.h"
#include "texts/AutoLangModule.h"
#include "texts/SabirBasic.h"

namespace {

class PrefsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Langage 0 with Automatic off is English. The pop-up lists Automatic first, so its current
    // index is Langage + 1 (English 1, French 2) and index 0 means Automatic.
    AutoLangModule::Automatic = false;
    SabirBasic::Langage = 0;
    SabirBasic::SetLangage();
    // Each test starts from a newly made dialog: the one Get() hands out is deleted before Get()
    // is asked again, so no state carries over from an earlier test.
    delete PrefsDlg::Get();
    d = PrefsDlg::Get();
    // What the start-up does right after making the dialog: no calibration, smaller.
    for (QWidget* w : {static_cast<QWidget*>(d->GBScaling), static_cast<QWidget*>(d->NEditA),
                       static_cast<QWidget*>(d->RBInch), static_cast<QWidget*>(d->RBmm),
                       static_cast<QWidget*>(d->Line1)})
      w->setVisible(false);
    // The buttons move up to y 155, and the height becomes 155 + 20 + 20 = 195. That is the 539 x
    // 195 size the first test checks.
    d->PBOk->move(d->PBOk->x(), 155);
    d->PBCancel->move(d->PBCancel->x(), d->PBOk->y());
    d->SetHeight(d->PBOk->y() + d->PBOk->height() + 20);
    // What the Preferences command writes before showing it.
    d->Ok = false;
    d->Longueur = 109.0;
    d->Unit = 0;
    d->Orientation = 1;
  }
  void TearDown() override {
    // d is a QPointer, so it is null once the dialog has been deleted, and hide() is then skipped.
    if (d) d->hide();
    AutoLangModule::Automatic = false;
    SabirBasic::Langage = 0;
    SabirBasic::SetLangage();
  }
  // Key clicks go to the focused widget, so keyboard tests show the dialog and wait until it is
  // the active window first.
  void ShowActive() {
    d->show();
    d->activateWindow();
    ASSERT_TRUE(WaitActive(d));
  }
  QPointer<PrefsDlg> d;
};

TEST_F(PrefsDialog, TheUserSeesTheShrunkDialog) {
  ShowActive();
  EXPECT_EQ(d->size(), QSize(539, 195));
  EXPECT_EQ(d->CBUpdAtStart->pos(), QPoint(35, 14));
  EXPECT_EQ(d->STLangage->pos(), QPoint(138, 44));
  EXPECT_EQ(d->PPLangage->geometry(), QRect(128, 68, 120, 20));
  EXPECT_EQ(d->ImageWell1->geometry(), QRect(376, 14, 128, 128));
  EXPECT_EQ(d->PBOk->geometry(), QRect(132, 155, 80, 20));
  EXPECT_EQ(d->PBCancel->geometry(), QRect(308, 155, 80, 20));
  EXPECT_TRUE(d->CBUpdAtStart->isVisible());
  EXPECT_FALSE(d->STOrientation->isVisible());
  EXPECT_FALSE(d->CBPortrait->isVisible());
  EXPECT_FALSE(d->GBScaling->isVisible());
  EXPECT_EQ(d->windowTitle(), QStringLiteral("Preferences"));
  EXPECT_EQ(d->STLangage->text(), QStringLiteral("Langage choice"));
  ASSERT_EQ(d->PPLangage->count(), 3);
  EXPECT_EQ(d->PPLangage->itemText(0), QStringLiteral("Automatic"));
  // Langage 0 and not automatic gives index 1, the English entry.
  EXPECT_EQ(d->PPLangage->currentIndex(), 1);   // English, not automatic
  EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(PrefsDialog, PickingFrenchSwitchesAtOnce) {
  ShowActive();
  d->PPLangage->setFocus();
  // With the pop-up focused, Down moves from index 1 to 2. The dialog applies French at once,
  // retitling itself and relabelling every control, the length field's title included.
  QTest::keyClick(d->PPLangage, Qt::Key_Down);   // English -> French, a user's choice
  EXPECT_EQ(SabirBasic::Langage, 1);
  EXPECT_FALSE(AutoLangModule::Automatic);
  EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Préférences"));
  EXPECT_EQ(d->STLangage->text(), QStringLiteral("Choix du langage"));
  ASSERT_EQ(d->PPLangage->count(), 3);
  EXPECT_EQ(d->PPLangage->itemText(0), QStringLiteral("Automatique"));
  EXPECT_EQ(d->PPLangage->itemText(1), QStringLiteral("Anglais"));
  EXPECT_EQ(d->PPLangage->itemText(2), QString::fromUtf8("Français"));
  EXPECT_EQ(d->PPLangage->currentIndex(), 2);
  EXPECT_EQ(d->NEditA->CTTitle->text(), QStringLiteral("Donnez la longueur du trait rouge"));
  EXPECT_TRUE(d->isVisible());
  // Escape presses Cancel; the language stays until the caller puts it back.
  QTest::keyClick(d->PPLangage, Qt::Key_Escape);
  EXPECT_FALSE(d->isVisible());
  EXPECT_FALSE(d->Ok);
  EXPECT_EQ(SabirBasic::Langage, 1);
}

TEST_F(PrefsDialog, PickingAutomaticFollowsTheSystem) {
  SabirBasic::Langage = 1;
  ShowActive();
  ASSERT_EQ(d->PPLangage->currentIndex(), 2);
  d->PPLangage->setFocus();
  // Home selects index 0. The language then comes from the value kAutoLangage gives, and Automatic
  // turns on.
  QTest::keyClick(d->PPLangage, Qt::Key_Home);
  EXPECT_TRUE(AutoLangModule::Automatic);
  EXPECT_EQ(SabirBasic::Langage, platform::ToInt32(platform::Val(AutoLangModule::kAutoLangage())));
  EXPECT_EQ(d->PPLangage->currentIndex(), 0);
}

TEST_F(PrefsDialog, RefillingThePopupIsNotAChoice) {
  AutoLangModule::Automatic = true;
  SabirBasic::Langage = 1;
  ShowActive();
  // Init and FixeLangage refill the pop-up and set its index from the code. That is not a user's
  // pick, so Automatic stays on and Langage is not recomputed.
  d->Init();
  d->FixeLangage();
  EXPECT_TRUE(AutoLangModule::Automatic);
  EXPECT_EQ(SabirBasic::Langage, 1);
  EXPECT_EQ(d->PPLangage->currentIndex(), 0);
}

// Orientation 1 is portrait and 2 is landscape. Clicking a ticked box unticks it and ticks the
// other, so one box is always ticked.
TEST_F(PrefsDialog, OrientationPairKeepsOneBoxChecked) {
  d->Orientation = 2;
  ShowActive();
  EXPECT_TRUE(d->CBLandscape->isChecked());
  d->CBPortrait->click();
  EXPECT_EQ(d->Orientation, 1);
  EXPECT_TRUE(d->CBPortrait->isChecked());
  EXPECT_FALSE(d->CBLandscape->isChecked());
  d->CBPortrait->click();   // unticking one ticks the other
  EXPECT_EQ(d->Orientation, 2);
  EXPECT_TRUE(d->CBLandscape->isChecked());
  d->CBLandscape->click();
  EXPECT_EQ(d->Orientation, 1);
  EXPECT_TRUE(d->CBPortrait->isChecked());
}

// unit 0 is millimetres and 1 is inches. longueur and want are both in millimetres, want being
// what the dialog holds after OK.
struct LengthCase {
  const char* name;
  int32_t unit;
  double longueur;
  const char* typed;     // null: the field is left alone
  double want;
  const char* message;   // null: OK closes at once
};

// Each case inherits the fixture, so it starts from a new dialog with the SetUp values.
class PrefsLength : public PrefsDialog, public ::testing::WithParamInterface<LengthCase> {};

// The length typed (select all, key by key) is the length used; a length beyond a bound
// or no number keeps the dialog open with the field's message, and the next OK takes
// what the field then shows.
TEST_P(PrefsLength, OkGivesTheLengthInMillimetres) {
  const LengthCase& c = GetParam();
  // Message boxes are recorded rather than shown and answered with OK, so a failed check does not
  // block the test.
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  d->Unit = c.unit;
  d->Longueur = c.longueur;
  ShowActive();
  EditNum* f = d->NEditA->EF;
  if (c.typed) {
    f->setFocus();
    // Ctrl+A then Backspace empties the field, and the text is then typed key by key as a user
    // would.
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f, Qt::Key_Backspace);
    QTest::keyClicks(f, QString::fromLatin1(c.typed));
    EXPECT_EQ(f->text(), QString::fromLatin1(c.typed));
  }
  // Return is expected to act as OK. An unedited case presses it on the pop-up so that the field's
  // text is never touched.
  QTest::keyClick(c.typed ? static_cast<QWidget*>(f) : d->PPLangage, Qt::Key_Return);
  if (c.message) {
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->Ok);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromLatin1(c.message));
    EXPECT_TRUE(f->hasFocus());
    EXPECT_EQ(f->selectedText(), f->text());
    // After the message the field has focus with all its text selected. The second Return takes
    // what the field now shows: typing 250 mm leaves the maximum, 200.0.
    QTest::keyClick(f, Qt::Key_Return);
  }
  EXPECT_TRUE(d->Ok);
  EXPECT_FALSE(d->isVisible());
  // The comparison is exact: "4" in inches must give 4 * 25.4 computed the same way.
  EXPECT_EQ(d->Longueur, c.want);   // exactly
  EXPECT_EQ(d->Unit, c.unit);
  // After a rejected entry, the second OK raises no further message.
  EXPECT_EQ(boxes.shown.size(), c.message ? 1u : 0u);
}

// Unedited lengths pass through as stored even when out of range (30 mm, 300). A typed value past
// a bound is replaced by that bound: 8 in becomes 7.87 * 25.4. Text that is no number keeps the
// stored 109.
INSTANTIATE_TEST_SUITE_P(
    Units, PrefsLength,
    ::testing::Values(LengthCase{"MillimetresUnedited", 0, 109.0, nullptr, 109.0, nullptr},
                      LengthCase{"MillimetresOddValueUnedited", 0, 109.04, nullptr, 109.04, nullptr},
                      LengthCase{"MillimetresOutOfRangeUnedited", 0, 30.0, nullptr, 30.0, nullptr},
                      LengthCase{"MillimetresEdited", 0, 109.0, "120", 120.0, nullptr},
                      LengthCase{"MillimetresWithDecimals", 0, 109.0, "123.45", 123.45, nullptr},
                      LengthCase{"MillimetresAboveMaximum", 0, 109.0, "250", 200.0,
                                 "This value should be less than 200.0."},
                      LengthCase{"MillimetresOneStepBelowMinimum", 0, 109.0, "49.5", 50.0,
                                 "This value should be greater than 50.0."},
                      LengthCase{"MillimetresEmpty", 0, 109.0, "", 109.0, "Please enter a number."},
                      // A decimal comma is a decimal mark; a second mark makes no number.
                      LengthCase{"MillimetresDecimalComma", 0, 109.0, "120,5", 120.5, nullptr},
                      LengthCase{"MillimetresTwoPoints", 0, 109.0, "12.3.4", 109.0, "Please enter a number."},
                      LengthCase{"MillimetresPointAndComma", 0, 109.0, "1,20.5", 109.0, "Please enter a number."},
                      LengthCase{"InchesUnedited", 1, 109.0, nullptr, 109.0, nullptr},
                      LengthCase{"InchesOutOfRangeUnedited", 1, 300.0, nullptr, 300.0, nullptr},
                      LengthCase{"InchesEdited", 1, 109.0, "4", 4 * 25.4, nullptr},
                      LengthCase{"InchesDecimalComma", 1, 109.0, "4,5", 4.5 * 25.4, nullptr},
                      LengthCase{"InchesAboveMaximum", 1, 109.0, "8", 7.87 * 25.4,
                                 "This value should be less than 7.87."}),
    [](const auto& info) { return std::string(info.param.name); });

// Tab and Shift+Tab go through the controls the user sees, from the top down, then the
// buttons; the length field's arrows are never on the way.
TEST_F(PrefsDialog, TabWalksTheControlsInTheOrderOnScreen) {
  // The last widget in order must be the starting widget, closing the loop. Tab forward through
  // every entry, then Backtab back from the entry before last, and one more Backtab must land on
  // the start again.
  auto walk = [](const std::vector<QWidget*>& order) {
    QWidget* start = QApplication::focusWidget();
    for (QWidget* w : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
    }
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
      ASSERT_EQ(QApplication::focusWidget(), *it) << (*it)->objectName().toStdString();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), start);
  };
  ShowActive();
  // As the program shows it, without the calibration.
  d->CBUpdAtStart->setFocus(Qt::TabFocusReason);
  walk({d->PPLangage, d->PBOk, d->PBCancel, d->CBUpdAtStart});
  // With the calibration: the length field between the language and the unit buttons.
  for (QWidget* w : {static_cast<QWidget*>(d->GBScaling), static_cast<QWidget*>(d->NEditA),
                     static_cast<QWidget*>(d->RBInch), static_cast<QWidget*>(d->RBmm)})
    w->setVisible(true);
  d->CBUpdAtStart->setFocus(Qt::TabFocusReason);
  walk({d->PPLangage, d->NEditA->EF, d->RBInch, d->RBmm, d->PBOk, d->PBCancel, d->CBUpdAtStart});
  // The arrows take no focus, which is why Tab passes from the field straight to the unit buttons.
  EXPECT_EQ(d->NEditA->UpDownArrows1->focusPolicy(), Qt::NoFocus);
  d->PPLangage->setFocus(Qt::TabFocusReason);
  QTest::keyClick(d->PPLangage, Qt::Key_Tab);
  // Tabbing into the length field selects its whole text, so typing replaces the value.
  EXPECT_EQ(d->NEditA->EF->selectedText(), d->NEditA->EF->text());
}

TEST_F(PrefsDialog, InchModeShowsInchesWithItsLabel) {
  d->Unit = 1;
  d->Longueur = 127.0;
  ShowActive();
  // 127 mm / 25.4 = 5 inches, which the field shows with two decimals.
  EXPECT_EQ(d->NEditA->EF->text(), platform::Format(5.0, QStringLiteral("###.00")));
  EXPECT_EQ(d->NEditA->CTUnit->text(), QStringLiteral("(in inches)"));
  EXPECT_TRUE(d->RBInch->isChecked());
  EXPECT_FALSE(d->RBmm->isChecked());
}

TEST_F(PrefsDialog, ChosenUnitShowsTheStoredLength) {
  d->Unit = 0;
  d->Longueur = 127.0;
  ShowActive();
  // Switching the unit rewrites the field from the stored length: 127 mm shows as 5.00 in.
  // LastOkStr follows the shown text, so it counts as the last accepted value.
  d->RBInch->click();
  EXPECT_EQ(d->Unit, 1);
  EXPECT_FALSE(d->RBmm->isChecked());
  EXPECT_EQ(d->NEditA->EF->text(), platform::Format(5.0, QStringLiteral("###.00")));
  EXPECT_EQ(d->NEditA->EF->LastOkStr, d->NEditA->EF->text());
  d->RBmm->click();
  EXPECT_EQ(d->Unit, 0);
  EXPECT_EQ(d->NEditA->EF->text(), platform::Format(127.0, QStringLiteral("###.0")));
  // OK in millimetres gives exactly 127 back, because the field shows 127.0 again after the return
  // to millimetres.
  d->PBOk_Action();
  EXPECT_EQ(d->Longueur, 127.0);
}

TEST_F(PrefsDialog, UpdateBoxKeepsItsStateAcrossActivations) {
  d->CBUpdAtStart->setChecked(false);
  ShowActive();
  // The click at (8, 10) lands on the box's mark. Deactivating and reactivating the window must
  // not reset the tick.
  QTest::mouseClick(d->CBUpdAtStart, Qt::LeftButton, {}, QPoint(8, 10));
  ASSERT_TRUE(d->CBUpdAtStart->isChecked());
  QEvent off(QEvent::WindowDeactivate), on(QEvent::WindowActivate);
  QApplication::sendEvent(d, &off);
  QApplication::sendEvent(d, &on);
  EXPECT_TRUE(d->CBUpdAtStart->isChecked());
}

TEST_F(PrefsDialog, ModalShowingGoesThroughTheSeam) {
  platform::ScopedHooks restore;
  int calls = 0;
  // The hook shows the dialog without blocking, presses Cancel and returns the result, so
  // ShowModal returns. ScopedHooks restores the hooks when the test ends.
  platform::hooks().showModal = [&](QDialog* dlg) {
    ++calls;
    dlg->show();
    QTest::mouseClick(d->PBCancel, Qt::LeftButton);
    return dlg->result();
  };
  // Ok is set true first, so the check below shows that Cancel cleared it.
  d->Ok = true;
  d->ShowModal();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(d->Ok);
  EXPECT_FALSE(d->isVisible());
}

}  // namespace
