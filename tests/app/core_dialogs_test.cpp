// The exchanges with the parameters and scan dialogs and the two view commands,
// driven through the modal-show seam: the dialog is shown (so it fills itself), its
// fields are typed into, and its OK or Cancel button is clicked.
#include <gtest/gtest.h>

#include <QPushButton>
#include <cmath>
#include <QTest>
#include <functional>
#include <map>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/MenuAccessors.h"
#include "geometry/TEchelle.h"
#include "geometry/TRectDbl.h"
#include "numfields/ContainerNumEdit.h"
#include "numfields/EditNum.h"
#include "numfields/ParamDlg.h"
#include "phasespace/MW.h"
#include "phasespace/ScanDlg.h"
#include "platform/MsgBox.h"
#include "platform/Seams.h"

namespace {

constexpr double kPi = 3.14159265;

// What the dialog looked like while it was shown.
struct Seen {
  int shows = 0;
  bool cancelVisible = true;
  int okLeft = -1;
  int cancelLeft = -1;
  std::map<QString, double> shownValues;   // field name -> value it showed
  int okRefusals = 0;                       // OK presses that left the dialog open
};

class ExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    delete MW::Existing();
    App::ResetForTests();
    MainMenuBar::ResetForTests();
    App* a = App::Get();
    // The start-up's simulation values, with short runs.
    a->Omega = 1.01;
    a->Epsilon = 0.1;
    a->NPas = 100;
    a->Pas = (6.2831853 / a->Omega) / 100.0;
    a->Position = 1.0;
    a->Vitesse = 0.0;
    a->TMax = 5.0;
    a->VMax = kPi;
    a->VMin = -kPi;
    a->NSamples = 3;
    a->DotSize = 2;
    a->DotSizeOnTwo = 1;
    a->DotColor = QColor(255, 0, 0);
    mw = MW::Get();
    mw->PBScan->setEnabled(false);
    mw->PBScanParams->setEnabled(false);
    boxes.AnswerAllWith(platform::kMsgOk);
  }
  void TearDown() override { platform::ResetHooks(); }

  // Answers the next modal dialog: types `edits` into the named fields, then clicks OK
  // or Cancel. `extra` runs on the shown dialog before the click.
  void Answer(std::map<const char*, QString> edits, bool ok, std::function<void(QDialog*)> extra = {}) {
    platform::hooks().showModal = [this, edits, ok, extra](QDialog* d) {
      ++seen.shows;
      d->show();
      QCoreApplication::processEvents();
      QPushButton* okB = d->findChild<QPushButton*>("PBOk");
      QPushButton* cancelB = d->findChild<QPushButton*>("PBCancel");
      seen.cancelVisible = cancelB->isVisibleTo(d);
      seen.okLeft = okB->x();
      seen.cancelLeft = cancelB->x();
      for (ContainerNumEdit* c : d->findChildren<ContainerNumEdit*>())
        seen.shownValues[c->objectName()] = c->EF->Value;
      for (const auto& [name, text] : edits) {
        auto* c = d->findChild<ContainerNumEdit*>(name);
        EXPECT_NE(c, nullptr) << name;
        if (!c) continue;
        // As a person types: select the field's text, then key by key.
        c->EF->setFocus();
        QTest::keyClick(c->EF, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c->EF, Qt::Key_Backspace);
        QTest::keyClicks(c->EF, text);
      }
      if (extra) extra(d);
      QTest::mouseClick(ok ? okB : cancelB, Qt::LeftButton);
      // A text that OK had to refuse or correct keeps the dialog open: the user sees the
      // message and the field, and a second OK takes what it now shows.
      if (ok && d->isVisible()) {
        ++seen.okRefusals;
        QTest::mouseClick(okB, Qt::LeftButton);
      }
      EXPECT_FALSE(d->isVisible());
      return d->result();
    };
  }

  MW* mw = nullptr;
  Seen seen;
  platform::MsgBoxRecorder boxes;
};

}  // namespace

TEST_F(ExchangeTest, ParamsButtonsFirstCentredWithoutCancelThenBothShown) {
  Answer({}, true);
  App::Get()->AskParams();
  EXPECT_FALSE(App::Get()->FirstLaunch);
  EXPECT_FALSE(seen.cancelVisible);
  EXPECT_EQ(seen.okLeft, (320 - 80) / 2);
  App::Get()->AskParams();
  EXPECT_TRUE(seen.cancelVisible);
  EXPECT_EQ(seen.okLeft, 20);
  EXPECT_EQ(seen.cancelLeft, 320 - 80 - 20);
  EXPECT_EQ(seen.shows, 2);
}

TEST_F(ExchangeTest, ParamsDialogShowsTheApplicationValues) {
  App* a = App::Get();
  a->VMin = -2.5;
  Answer({}, false);
  a->AskParams();
  EXPECT_EQ(seen.shownValues["COmega"], 1.01);
  EXPECT_EQ(seen.shownValues["CEpsilon"], 0.1);
  EXPECT_EQ(seen.shownValues["CPas"], 100.0);
  EXPECT_EQ(seen.shownValues["CTmax"], 5.0);
  EXPECT_EQ(seen.shownValues["CVMin"], -2.5);
  EXPECT_EQ(seen.shownValues["CDotSize"], 2.0);
}

TEST_F(ExchangeTest, OkWithAPhysicalChangeStoresEverythingAndComputesTheFirstRun) {
  App* a = App::Get();
  auto oldPict = mw->MyPict;
  mw->OriginalWindowIsOn = false;
  Answer({{"COmega", "1.5"}, {"CPas", "50"}, {"CPosition", "0.5"}, {"CVitesse", "-1"},
          {"CVmax", "2"}, {"CDotSize", "5"}},
         true, [](QDialog* d) { static_cast<ParamDlg*>(d)->DotColor = QColor(0, 0, 255); });
  a->AskParams();
  EXPECT_EQ(a->Omega, 1.5);
  EXPECT_EQ(a->NPas, 50);
  EXPECT_EQ(a->Pas, (6.2831853 / 1.5) / 50.0);
  EXPECT_EQ(a->Position, 0.5);
  EXPECT_EQ(a->Vitesse, -1.0);
  EXPECT_EQ(a->VMax, 2.0);
  EXPECT_EQ(a->DotSize, 5);
  EXPECT_EQ(a->DotSizeOnTwo, 2);
  EXPECT_EQ(a->DotColor, QColor(0, 0, 255));
  // The first trajectory was computed: a new picture, the full view, the flag cleared.
  EXPECT_NE(mw->MyPict, oldPict);
  EXPECT_TRUE(mw->OriginalWindowIsOn);
  EXPECT_FALSE(a->ParamsChanged);
  EXPECT_GT(mw->NbrOfNotedPoints, 0);
  EXPECT_EQ(mw->MyScale->xRect->yMax, 2.0);
  EXPECT_TRUE(mw->PBScanParams->isEnabled());
}

TEST_F(ExchangeTest, EachOfTheFourRunParametersCountsAsAChange) {
  const std::pair<const char*, QString> cases[] = {
      {"COmega", "1.02"}, {"CEpsilon", "0.2"}, {"CPas", "101"}, {"CTmax", "6"}};
  for (const auto& [field, text] : cases) {
    SCOPED_TRACE(field);
    auto oldPict = mw->MyPict;
    Answer({{field, text}}, true);
    App::Get()->AskParams();
    EXPECT_NE(mw->MyPict, oldPict);   // recomputed
  }
}

TEST_F(ExchangeTest, OkWithoutChangeOrWithOnlyLooksRecomputesNothing) {
  App* a = App::Get();
  auto oldPict = mw->MyPict;
  mw->OriginalWindowIsOn = false;
  Answer({{"CPas", "100"}, {"CPosition", "2"}, {"CDotSize", "3"}}, true);
  a->AskParams();
  EXPECT_EQ(mw->MyPict, oldPict);
  EXPECT_FALSE(mw->OriginalWindowIsOn);
  EXPECT_FALSE(a->ParamsChanged);
  EXPECT_EQ(a->Position, 2.0);
  EXPECT_EQ(a->DotSize, 3);
  EXPECT_EQ(a->DotSizeOnTwo, 1);
  EXPECT_EQ(a->Pas, (6.2831853 / 1.01) / 100.0);
  EXPECT_TRUE(mw->PBScanParams->isEnabled());
}

// Only a velocity bound changed: the full view is drawn again with the new bounds, so
// that the picture and the scale agree; the trajectory is not computed again.
TEST_F(ExchangeTest, OnlyAVelocityBoundRedrawsTheFullView) {
  App* a = App::Get();
  a->ParamsChanged = true;
  mw->DoFirstScan();
  ASSERT_GT(mw->NbrOfNotedPoints, 0);
  const int32_t points = mw->NbrOfNotedPoints;
  // A zoomed view.
  mw->RedrawData(0.0, 1.0, 0.0, 1.0);
  mw->OriginalWindowIsOn = false;
  const QImage before = *mw->MyPict;
  Answer({{"CVmax", "1.5"}}, true);
  a->AskParams();
  EXPECT_EQ(seen.okRefusals, 0);
  EXPECT_EQ(a->VMax, 1.5);
  EXPECT_EQ(mw->UserRect->xMin, -kPi);
  EXPECT_EQ(mw->UserRect->xMax, kPi);
  EXPECT_EQ(mw->UserRect->yMin, -kPi);
  EXPECT_EQ(mw->UserRect->yMax, 1.5);
  EXPECT_EQ(mw->MyScale->xRect->yMax, 1.5);
  EXPECT_TRUE(mw->OriginalWindowIsOn);
  EXPECT_EQ(mw->NbrOfNotedPoints, points);   // redrawn, not recomputed
  const QImage shown = *mw->MyPict;
  EXPECT_NE(shown, before);
  // Pixel for pixel what a fresh drawing of the new full view gives.
  mw->RedrawData(-kPi, kPi, a->VMin, a->VMax);
  EXPECT_EQ(shown, *mw->MyPict);

  // The same for the minimum.
  Answer({{"CVMin", "-2"}}, true);
  a->AskParams();
  EXPECT_EQ(a->VMin, -2.0);
  EXPECT_EQ(mw->MyScale->xRect->yMin, -2.0);
  const QImage shownMin = *mw->MyPict;
  mw->RedrawData(-kPi, kPi, -2.0, 1.5);
  EXPECT_EQ(shownMin, *mw->MyPict);
}

// With nothing stored there is nothing to draw: the scale still follows the new bounds.
TEST_F(ExchangeTest, VelocityBoundWithNothingStoredSetsTheFullViewScale) {
  App* a = App::Get();
  ASSERT_EQ(mw->NbrOfNotedPoints, 0);
  mw->UserRect->Set(0.0, 1.0, 0.0, 1.0);
  mw->MyScale->Set(mw->PixRect, mw->UserRect, false);
  Answer({{"CVMin", "-2"}}, true);
  a->AskParams();
  EXPECT_EQ(a->VMin, -2.0);
  EXPECT_EQ(mw->MyScale->xRect->xMin, -kPi);
  EXPECT_EQ(mw->MyScale->xRect->yMin, -2.0);
  EXPECT_EQ(mw->MyScale->xRect->yMax, kPi);
}

// What the user types is what the program uses, for the values a new user tries first.
TEST_F(ExchangeTest, TypedValuesAreTheValuesUsed) {
  struct Case { const char* field; const char* keys; double App::*member; double value; } cases[] = {
      {"COmega", "0.5", &App::Omega, 0.5},     {"COmega", ".5", &App::Omega, 0.5},
      {"COmega", "0.8", &App::Omega, 0.8},     {"COmega", "0.25", &App::Omega, 0.25},
      {"COmega", "0.01", &App::Omega, 0.01},   {"CEpsilon", "0.3", &App::Epsilon, 0.3},
      {"CPosition", "-1.5", &App::Position, -1.5}, {"CVitesse", "-.5", &App::Vitesse, -0.5},
      {"CVMin", "-2", &App::VMin, -2.0},       {"CVmax", "0.5", &App::VMax, 0.5},
      // A decimal comma is a decimal mark; a whole-number field takes an exponent that
      // writes a whole number.
      {"COmega", "0,5", &App::Omega, 0.5},     {"CPosition", "-2,5", &App::Position, -2.5},
      {"CTmax", "1e1", &App::TMax, 10.0},
  };
  App* a = App::Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.keys);
    seen.okRefusals = 0;
    Answer({{c.field, QString::fromLatin1(c.keys)}}, true);
    a->AskParams();
    EXPECT_EQ(seen.okRefusals, 0);
    EXPECT_EQ(a->*(c.member), c.value);
    EXPECT_EQ(a->Pas, (6.2831853 / a->Omega) / double(a->NPas));
    a->Omega = 1.01;
    a->Pas = (6.2831853 / 1.01) / double(a->NPas);
  }
  Answer({{"CPas", "50"}}, true);
  a->AskParams();
  EXPECT_EQ(a->NPas, 50);
  Answer({{"CDotSize", "4"}}, true);
  a->AskParams();
  EXPECT_EQ(a->DotSize, 4);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ExchangeTest, CancelChangesNothing) {
  App* a = App::Get();
  a->FirstLaunch = false;
  auto oldPict = mw->MyPict;
  Answer({{"COmega", "2"}, {"CVMin", "-1"}, {"CDotSize", "7"}}, false,
         [](QDialog* d) { static_cast<ParamDlg*>(d)->DotColor = QColor(0, 255, 0); });
  a->AskParams();
  EXPECT_EQ(a->Omega, 1.01);
  EXPECT_EQ(a->VMin, -kPi);
  EXPECT_EQ(a->DotSize, 2);
  EXPECT_EQ(a->DotColor, QColor(255, 0, 0));
  EXPECT_FALSE(a->ParamsChanged);
  EXPECT_EQ(mw->MyPict, oldPict);
  EXPECT_TRUE(mw->PBScanParams->isEnabled());
}

// An Omega of 0 would make the time step infinite: the field says so at OK, shows its
// smallest value, and only that value can be stored.
TEST_F(ExchangeTest, ZeroOmegaIsNeverStored) {
  App* a = App::Get();
  Answer({{"COmega", "0"}, {"CPosition", "0.25"}}, true);
  a->AskParams();
  EXPECT_EQ(seen.okRefusals, 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("This value should be greater than .01."));
  EXPECT_EQ(a->Omega, 0.01);
  EXPECT_TRUE(std::isfinite(a->Pas));
  EXPECT_GT(a->Pas, 0.0);
  EXPECT_EQ(a->Pas, (6.2831853 / 0.01) / 100.0);
  EXPECT_EQ(a->Position, 0.25);   // the other values are taken as usual
}

// The exchange keeps its own guard: a step that is not finite and positive is never
// stored, whatever the dialog hands back.
TEST_F(ExchangeTest, ExchangeRefusesAnUnusableStep) {
  App* a = App::Get();
  Answer({}, true, [](QDialog* d) {
    auto* p = static_cast<ParamDlg*>(d);
    p->COmega->EF->Value = 0.0;
    p->CPas->EF->Value = 0.0;
  });
  a->AskParams();
  EXPECT_EQ(a->Omega, 1.01);
  EXPECT_EQ(a->NPas, 100);
  EXPECT_EQ(a->Pas, (6.2831853 / 1.01) / 100.0);
}

TEST_F(ExchangeTest, ScanDialogArrangesItsButtonsAndTakesTheSamplesOnOk) {
  App* a = App::Get();
  Answer({{"CCNSamples", "10"}}, true);   // shown 3, typed 10: 10 is used
  a->AskScan();
  EXPECT_FALSE(a->PremierLancement);
  EXPECT_FALSE(seen.cancelVisible);
  EXPECT_EQ(seen.okLeft, (300 - 80) / 2);
  EXPECT_EQ(a->NSamples, 10);
  EXPECT_TRUE(mw->PBScan->isEnabled());

  mw->PBScan->setEnabled(false);
  Answer({{"CCNSamples", "20"}}, false);
  a->AskScan();
  EXPECT_TRUE(seen.cancelVisible);
  EXPECT_EQ(seen.okLeft, 20);
  EXPECT_EQ(seen.cancelLeft, 300 - 80 - 20);
  EXPECT_EQ(a->NSamples, 10);
  EXPECT_TRUE(mw->PBScan->isEnabled());
}

TEST_F(ExchangeTest, RedrawKeepsTheViewAndBackToFullViewRestoresIt) {
  App* a = App::Get();
  _ApplicationAddMenuHandlers();
  // Nothing stored: the redraw only hides its item, and the command is handled.
  MenuRedraw()->SetVisible(true);
  EXPECT_TRUE(MainMenuBar::Get()->Dispatch("MenuRedraw"));
  EXPECT_FALSE(MenuRedraw()->Visible());

  a->ParamsChanged = true;
  mw->DoFirstScan();
  ASSERT_GT(mw->NbrOfNotedPoints, 0);
  mw->RedrawData(0.0, 1.0, -0.5, 0.5);
  mw->OriginalWindowIsOn = false;
  EXPECT_TRUE(MainMenuBar::Get()->Dispatch("MenuRedraw"));
  EXPECT_EQ(mw->MyScale->xRect->xMin, 0.0);
  EXPECT_EQ(mw->MyScale->xRect->yMax, 0.5);
  EXPECT_TRUE(MenuRedraw()->Visible());

  a->VMax = 2.0;
  EXPECT_TRUE(MainMenuBar::Get()->Dispatch("MenuBackOriginal"));
  EXPECT_TRUE(mw->OriginalWindowIsOn);
  EXPECT_EQ(mw->MyScale->xRect->xMin, -kPi);
  EXPECT_EQ(mw->MyScale->xRect->xMax, kPi);
  EXPECT_EQ(mw->MyScale->xRect->yMin, -kPi);
  EXPECT_EQ(mw->MyScale->xRect->yMax, 2.0);
}

TEST_F(ExchangeTest, ParamsMenuCommandAsksForTheParameters) {
  _ApplicationAddMenuHandlers();
  Answer({}, false);
  EXPECT_TRUE(MainMenuBar::Get()->Dispatch("MenuParams"));
  EXPECT_EQ(seen.shows, 1);
}
