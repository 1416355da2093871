// Mouse read-out, selection, shift-click trajectories, contextual zoom and grid scan,
// driven by real mouse and key events on the offscreen platform.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "PhaseSpaceFixture.h"
#include "app/Startup.h"
#include "platform/Menu.h"
#include "platform/Numbers.h"

class Interaction : public PhaseSpaceTest {
 protected:
  void SetUp() override {
    PhaseSpaceTest::SetUp();
    ShowAfterAFirstRunOf(100.0);
  }
  QStringList MenuTags() {
    QMenu menu;
    mw->Cnvs_ConstructContextualMenu(&menu, 0, 0);
    QStringList tags;
    for (QAction* a : menu.actions()) tags << a->data().toString();
    return tags;
  }
  QRect Outline() const {
    return mw->Cnvs->Overlay().empty() ? QRect() : mw->Cnvs->Overlay()[0].rect;
  }
  QColor OutlineColour() const {
    return mw->Cnvs->Overlay().empty() ? QColor() : mw->Cnvs->Overlay()[0].color;
  }
};

TEST_F(Interaction, ReadOutAndLeaveTexts) {
  Move(300, 200);
  const TPtDbl p = *mw->UserPos;
  EXPECT_DOUBLE_EQ(p.xx, (300 - mw->MyScale->beta->xx) / mw->MyScale->alpha->xx);
  EXPECT_EQ(mw->STMousePos->text(), "X = " + platform::Format(p.xx, "+##.00") +
                                        ", dX/dt = " + platform::Format(p.yy, "+##.00"));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(mw->Cnvs, &leave);
  EXPECT_EQ(mw->STMousePos->text(),
            "Number of points in memory = " + QString::number(mw->NbrOfNotedPoints));
}

TEST_F(Interaction, SelectionStates) {
  // No selection -> rubber band: nothing drawn until the first move.
  Click(400, 300);
  EXPECT_TRUE(mw->LookForRegion);
  EXPECT_FALSE(mw->ScanningRectOn);
  EXPECT_TRUE(mw->Cnvs->Overlay().empty());
  // Moving up and to the left of the anchor: a blue outline from the mouse to it.
  Move(350, 260);
  EXPECT_EQ(Outline(), QRect(350, 260, 50, 40));
  EXPECT_EQ(OutlineColour(), QColor(0, 0, 255));
  EXPECT_EQ(mw->ScanningPt->x, 0);   // anchor minus mouse is positive: no offset
  // The second press asks for its release; the release fixes the selection.
  Press(350, 260);
  EXPECT_TRUE(mw->LookForRegion);
  Release(330, 250);
  EXPECT_FALSE(mw->LookForRegion);
  EXPECT_TRUE(mw->ScanningRectOn);
  EXPECT_EQ(mw->ScanningWidth, 70);
  EXPECT_EQ(mw->ScanningHeight, 50);
  EXPECT_EQ(Outline(), QRect(330, 250, 70, 50));
  EXPECT_EQ(OutlineColour(), QColor(0xCC, 0xCC, 0xCC));
  // The fixed selection follows the mouse by the corner at which it was fixed.
  Move(500, 400);
  EXPECT_EQ(Outline(), QRect(500, 400, 70, 50));
  // A plain press drops it.
  Click(500, 400);
  EXPECT_FALSE(mw->ScanningRectOn);
  EXPECT_TRUE(mw->Cnvs->Overlay().empty());
  // Down-right from the opposite corner gives the same rectangle as up-left.
  Click(330, 250);
  Move(400, 300);
  EXPECT_EQ(Outline(), QRect(330, 250, 70, 50));
  EXPECT_GE(mw->ScanningWidth, 0);
  // "s" and "S" drop the selection; the key handler returns false.
  QTest::keyClick(mw, Qt::Key_S);
  EXPECT_FALSE(mw->LookForRegion);
  EXPECT_FALSE(mw->Event_KeyDown("S"));
  // Shift held at the release drops the rubber band without fixing it.
  Click(100, 100);
  Press(120, 130);
  shift = true;
  Release(120, 130);
  EXPECT_FALSE(mw->LookForRegion);
  EXPECT_FALSE(mw->ScanningRectOn);
  shift = false;
  // The wheel changes nothing.
  EXPECT_FALSE(mw->Cnvs_MouseWheel(1, 2, 3, 4));
}

TEST_F(Interaction, ZeroSizeSelectionOffersNoZoom) {
  Click(400, 300);
  Press(400, 300);
  Release(400, 300);
  ASSERT_TRUE(mw->ScanningRectOn);
  EXPECT_EQ(mw->ScanningWidth, 0);
  EXPECT_TRUE(MenuTags().isEmpty());
  const TRectDbl before = *mw->MyScale->xRect;
  Choose("zoomtowindow");
  EXPECT_EQ(mw->MyScale->xRect->xMin, before.xMin);
  EXPECT_TRUE(mw->OriginalWindowIsOn);
}

TEST_F(Interaction, ShiftClickAddsATrajectoryFromTheLastMove) {
  const int32_t before = mw->NbrOfNotedPoints;
  Click(400, 300);   // a rubber band, dropped by the shift-click
  Move(700, 150);
  const TPtDbl start = *mw->UserPos;
  randomValue = 170;
  shift = true;
  Press(650, 170);   // another press position: the start is the last move's
  shift = false;
  Release(650, 170);
  EXPECT_EQ(mw->NbrTrajectoires, 2);
  EXPECT_FALSE(mw->LookForRegion);
  EXPECT_FALSE(mw->ScanningRectOn);
  ASSERT_GT(mw->NbrOfNotedPoints, before);
  EXPECT_DOUBLE_EQ(mw->STxn[before], start.xx);
  EXPECT_DOUBLE_EQ(mw->STVn[before], start.yy);
  EXPECT_EQ(mw->STColor[before], mw->GetColor(170));
  EXPECT_EQ(mw->STColor[before - 1], QColor(255, 0, 0));   // earlier points kept
  mw->CurGraphics->Flush();
  EXPECT_TRUE(PlotHasColour(mw->GetColor(170).rgb() & 0xFFFFFF));
  EXPECT_TRUE(Monitor::Get()->PBOk->isEnabled());
  EXPECT_TRUE(mw->TimerMonitor->isActive());
}

TEST_F(Interaction, ContextualItemsPerState) {
  using Tags = QStringList;
  EXPECT_EQ(MenuTags(), Tags{});
  Click(300, 200);
  Move(360, 260);
  EXPECT_EQ(MenuTags(), Tags{});                 // a rubber band offers no zoom
  Press(360, 260);
  Release(360, 260);
  ASSERT_TRUE(mw->ScanningRectOn);
  EXPECT_EQ(MenuTags(), (Tags{"zoomtowindow", "zoomandscanwindow"}));
  mw->OriginalWindowIsOn = false;
  EXPECT_EQ(MenuTags(), (Tags{"zoomtowindow", "zoomandscanwindow", "restoretowindow"}));
  mw->ScanningRectOn = false;
  EXPECT_EQ(MenuTags(), Tags{"restoretowindow"});
}

TEST_F(Interaction, ZoomMapsTheSelectionAndRestoreGoesBack) {
  Click(300, 200);
  Press(300, 200);
  Release(500, 400);
  ASSERT_TRUE(mw->ScanningRectOn);
  Move(500, 400);   // held by the corner at which it was fixed: it spans 300..500
  const TEchelle before = *mw->MyScale;
  auto inv = [&](int x, int y) {
    return std::pair<double, double>((x - before.beta->xx) / before.alpha->xx,
                                     (y - before.beta->yy) / before.alpha->yy);
  };
  const auto q1 = inv(300, 200), q2 = inv(500, 400);
  Choose("zoomtowindow");
  EXPECT_FALSE(mw->OriginalWindowIsOn);
  EXPECT_FALSE(mw->ScanningRectOn);
  EXPECT_DOUBLE_EQ(mw->MyScale->xRect->xMin, q1.first);
  EXPECT_DOUBLE_EQ(mw->MyScale->xRect->xMax, q2.first);
  EXPECT_DOUBLE_EQ(mw->MyScale->xRect->yMin, q2.second);
  EXPECT_DOUBLE_EQ(mw->MyScale->xRect->yMax, q1.second);
  Choose("restoretowindow");
  EXPECT_TRUE(mw->OriginalWindowIsOn);
  EXPECT_DOUBLE_EQ(mw->MyScale->xRect->xMin, -3.14159265);
  EXPECT_DOUBLE_EQ(mw->MyScale->xRect->yMax, App::Get()->VMax);
}

TEST_F(Interaction, ZoomAndScanUsesFivePixelDotsAndRestoresTheDotSize) {
  App::Get()->NSamples = 2;
  Click(600, 100);
  Press(600, 100);
  Release(700, 200);   // right of x = 0: every grid point runs
  Move(700, 200);
  const int32_t before = mw->NbrOfNotedPoints;
  Choose("zoomandscanwindow");
  EXPECT_EQ(mw->NbrTrajectoires, 1 + 4);
  EXPECT_GT(mw->NbrOfNotedPoints, before);
  EXPECT_EQ(App::Get()->DotSize, 2);
  EXPECT_EQ(App::Get()->DotSizeOnTwo, 1);
  // The scan's dots are five pixels across: a row of five pixels in a scan colour
  // (the earlier red dots are two pixels across).
  mw->CurGraphics->Flush();
  const QImage& im = *mw->MyPict;
  bool wide = false;
  for (int32_t p = before; p < mw->NbrOfNotedPoints && !wide; ++p) {
    const QRgb c = mw->STColor[p].rgb() & 0xFFFFFF;
    if (c == 0xFF0000) continue;
    for (int y = 11; y < im.height() - 41 && !wide; ++y)
      for (int x = 41; x + 4 < im.width() - 11 && !wide; ++x) {
        int k = 0;
        while (k < 5 && (im.pixel(x + k, y) & 0xFFFFFF) == c) ++k;
        wide = k == 5;
      }
    while (p + 1 < mw->NbrOfNotedPoints && mw->STColor[p + 1] == mw->STColor[p]) ++p;
  }
  EXPECT_TRUE(wide);
}

TEST_F(Interaction, DefaultScanOverTheFullView) {
  const int32_t before = mw->NbrOfNotedPoints;
  std::vector<QColor> colours;
  mw->DoScanAction();
  // The left column (x = -3.14159265) is skipped; the middle (x = 0) and right run.
  EXPECT_EQ(mw->NbrTrajectoires, 1 + 6);
  // Colour indices in grid order, skipped points counted: k * 255 / 9.
  std::vector<QColor> expected;
  for (int k = 3; k < 9; ++k) expected.push_back(mw->GetColor(platform::ToInt32(k * 255 / 9.0 / 1.0)));
  std::vector<QColor> seen;
  seen.push_back(mw->STColor[before]);
  for (int32_t i = before + 1; i < mw->NbrOfNotedPoints; ++i)
    if (mw->STColor[i] != mw->STColor[i - 1]) seen.push_back(mw->STColor[i]);
  EXPECT_EQ(seen, expected);
  // The first grid point that runs starts at (0, -3.14159265).
  EXPECT_EQ(mw->STxn[before], 0.0);
  EXPECT_EQ(mw->STVn[before], -3.14159265);
  Monitor* mon = Monitor::Get();
  EXPECT_FALSE(mon->STIJ->isVisible());
  EXPECT_EQ(mon->STIJ->text(), "x = " + platform::Format(3.14159265, "+#.00") + ", v = " +
                                   platform::Format(3.14159265, "+#.00"));
  // The bar counts section points: each of the nine grid points has its share (a
  // trajectory's points, about f x TMax), the skipped ones included, and the scan ends
  // with the bar exactly full.
  EXPECT_NEAR(mon->PBProgress->Maximum(), 9 * (mw->NbrOfNotedPoints - before) / 6, 9);
  EXPECT_EQ(mon->PBProgress->Value(), mon->PBProgress->Maximum());
  EXPECT_EQ(mon->STProgress->text(), SabirTarvelo::StrScanningState + "\n" +
                                         SabirTarvelo::StrNowYouCan + "\n" +
                                         SabirTarvelo::StrScanLeft);
  EXPECT_TRUE(mw->STError->text().endsWith(
      ", " + platform::Format(0.0, "+#.00") + " < x(t=0) < " +
      platform::Format(3.14159265, "+##.00") + ", " + platform::Format(-3.14159265, "+#.00") +
      " < dx/dt(t=0) < " + platform::Format(3.14159265, "+##.00")));
  EXPECT_EQ(App::Get()->DotSize, 2);
  EXPECT_TRUE(mw->MenuSavePict()->Visible());
}

TEST_F(Interaction, ScanWithTwoSamplesRunsTheRightColumnOnly) {
  App::Get()->NSamples = 2;
  mw->DoScanAction();
  EXPECT_EQ(mw->NbrTrajectoires, 1 + 2);
}

TEST_F(Interaction, NoShiftClickOrScanDuringARun) {
  App::Get()->TMax = 10000.0;
  int attempts = 0;
  QTimer probe;
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (!platform::RunInProgress() || attempts > 0) return;
    ++attempts;
    shift = true;
    mw->Cnvs_MouseDown(300, 300);
    shift = false;
    mw->PBScan_Action();
  });
  probe.start();
  LetTheNextRunYieldAtOnce();
  mw->DoScanAction();
  probe.stop();
  ASSERT_EQ(attempts, 1);
  EXPECT_EQ(mw->NbrTrajectoires, 1 + 6);   // the scan alone
}

// ---------------------------------------------------------------------------------
// Input during a run: dropped, except what stops the run.

class RunControl : public Interaction {
 protected:
  void SetUp() override {
    Interaction::SetUp();
    SabirBasic::SetLangage();   // the answers of the quit question
  }
  void TearDown() override {
    MW::ScanWorkers = 0;
    QuitConfirmed() = false;
    Interaction::TearDown();
  }
  // The store and the picture agree: replaying the store into the same view draws
  // the picture the run left.
  void ExpectPictureShowsTheStore() {
    mw->CurGraphics->Flush();
    const QImage after = mw->MyPict->copy();
    const TRectDbl r = *mw->MyScale->xRect;
    mw->RedrawData(r.xMin, r.xMax, r.yMin, r.yMax);
    mw->CurGraphics->Flush();
    EXPECT_TRUE(*mw->MyPict == after);
  }
};

TEST_F(RunControl, AClickOnScanDuringAScanRunsNoSecondScan) {
  App::Get()->TMax = 3000.0;
  During(300 + 10, [&] { QTest::mouseClick(mw->PBScan, Qt::LeftButton); });
  mw->DoScanAction();
  probe_.stop();
  ASSERT_TRUE(Acted());
  QTest::qWait(50);   // nothing held back runs afterwards
  EXPECT_FALSE(platform::RunInProgress());
  EXPECT_EQ(mw->NbrTrajectoires, 1 + 6);
  EXPECT_FALSE(mw->LastRunStopped());
}

TEST_F(RunControl, EscapeStopsALongTrajectoryKeepingItsPoints) {
  App::Get()->TMax = 100000.0;   // stopped long before its end
  During(50, [&] { QTest::keyClick(mw, Qt::Key_Escape); });
  FirstRun();
  probe_.stop();
  ASSERT_TRUE(Acted());
  EXPECT_TRUE(mw->LastRunStopped());
  EXPECT_GE(mw->NbrOfNotedPoints, 50);
  EXPECT_LT(mw->NbrOfNotedPoints, 10000);
  EXPECT_EQ(mw->Store.Count(), mw->NbrOfNotedPoints);
  EXPECT_EQ(mw->NbrTrajectoires, 1);
  EXPECT_EQ(mw->STMousePos->text(),
            SabirTarvelo::StrNumberOfDotsInMemory + QString::number(mw->NbrOfNotedPoints));
  Monitor* mon = Monitor::Get();
  EXPECT_EQ(mon->STProgress->text(), SabirTarvelo::StrProgressTrajetory + "\n" +
                                         SabirTarvelo::StrRunStopped + "\n" +
                                         SabirTarvelo::StrNowYouCan + "\n" +
                                         SabirTarvelo::StrOneTrajLeft);
  EXPECT_TRUE(mon->PBOk->isEnabled());
  EXPECT_EQ(mon->PBProgress->Value(), mw->NbrOfNotedPoints);
  ExpectPictureShowsTheStore();
  EXPECT_TRUE(boxes.shown.empty());
  // The next run is not stopped.
  App::Get()->TMax = 100.0;
  FirstRun();
  EXPECT_FALSE(mw->LastRunStopped());
  EXPECT_EQ(mw->NbrOfNotedPoints, 101);
}

TEST_F(RunControl, EscapeStopsAScanOnWorkerThreads) {
  App::Get()->TMax = 10000.0;
  App::Get()->NSamples = 9;
  MW::ScanWorkers = 2;
  const int32_t before = mw->NbrOfNotedPoints;
  const int32_t trajectoriesBefore = mw->NbrTrajectoires;
  // The 36 grid points left of x = 0 count 10,000 each at once; then 2,000 computed.
  During(36 * 10000 + 2000, [&] { QTest::keyClick(mw, Qt::Key_Escape); });
  mw->DoScanAction();
  probe_.stop();
  ASSERT_TRUE(Acted());
  EXPECT_TRUE(mw->LastRunStopped());
  EXPECT_EQ(mw->Store.Count(), mw->NbrOfNotedPoints);
  EXPECT_GT(mw->NbrOfNotedPoints, before);
  // Far fewer than the 45 full trajectories of 10,101 points each.
  EXPECT_LT(mw->NbrOfNotedPoints - before, 45 * 10101 / 2);
  // Every trajectory counted has its points in the store, in grid order: its colour
  // changes once per trajectory.
  int32_t runs = 0;
  for (int32_t i = before; i < mw->NbrOfNotedPoints; ++i)
    if (i == before || mw->STColor[i] != mw->STColor[i - 1]) ++runs;
  EXPECT_EQ(mw->NbrTrajectoires - trajectoriesBefore, runs);
  EXPECT_TRUE(Monitor::Get()->STProgress->text().contains(SabirTarvelo::StrRunStopped));
  // The last trajectory stored is drawn.
  mw->CurGraphics->Flush();
  EXPECT_TRUE(PlotHasColour(mw->STColor[mw->NbrOfNotedPoints - 1].rgb() & 0xFFFFFF));
}

TEST_F(RunControl, EscapeWithNoRunDoesNothing) {
  const int32_t points = mw->NbrOfNotedPoints;
  mw->CurGraphics->Flush();
  const QImage before = mw->MyPict->copy();
  QTest::keyClick(mw, Qt::Key_Escape);
  QTest::qWait(20);
  EXPECT_EQ(mw->NbrOfNotedPoints, points);
  EXPECT_TRUE(*mw->MyPict == before);
  EXPECT_FALSE(mw->LastRunStopped());
  EXPECT_TRUE(boxes.shown.empty());
  App::Get()->TMax = 50.0;
  FirstRun();   // and it does not stop the next run
  EXPECT_FALSE(mw->LastRunStopped());
}

TEST_F(RunControl, ClosingTheWindowDuringARunStopsItThenQuitsAfterTheQuestion) {
  App::Get()->TMax = 100000.0;   // stopped long before its end
  App::Get()->SomeThingHasChanged = true;   // so that quitting asks
  QPointer<MW> window(mw);
  During(20, [&] { mw->close(); });
  FirstRun();
  probe_.stop();
  ASSERT_TRUE(Acted());
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(mw->LastRunStopped());
  EXPECT_LT(mw->NbrOfNotedPoints, 10000);
  EXPECT_EQ(mw->Store.Count(), mw->NbrOfNotedPoints);
  EXPECT_TRUE(boxes.shown.empty());   // nothing asked during the run
  EXPECT_FALSE(QuitConfirmed());
  boxes.Queue(platform::kMsgYes);
  // Once the handler has returned, the question comes.
  ASSERT_TRUE(WaitForState([&] { return !boxes.shown.empty(); }));
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, SabirBasic::LastWarningBeforeLiving);
  EXPECT_EQ(boxes.shown[0].code, 51);
  EXPECT_TRUE(QuitConfirmed());
}

TEST_F(RunControl, QuitDuringAScanStopsItAndCancelKeepsTheProgram) {
  App::Get()->TMax = 100000.0;   // stopped long before its end
  App::Get()->SomeThingHasChanged = true;
  During(2000, [&] { mw->FileQuit()->Action()->trigger(); });
  mw->DoScanAction();
  probe_.stop();
  ASSERT_TRUE(Acted());
  EXPECT_TRUE(mw->LastRunStopped());
  boxes.Queue(platform::kMsgCancel);
  ASSERT_TRUE(WaitForState([&] { return !boxes.shown.empty(); }));
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].code, 51);
  EXPECT_FALSE(QuitConfirmed());
  EXPECT_TRUE(mw->isVisible());
}

TEST_F(RunControl, ANonFiniteTrajectoryOfAScanStopsAlone) {
  // Velocities up to 1e308: the top row overflows within a few dozen steps.
  mw->RedrawData(0.0, 3.0, 0.0, 1.0e308);
  App::Get()->NSamples = 2;
  const int32_t before = mw->NbrOfNotedPoints;
  boxes.Queue(platform::kMsgOk);
  mw->DoScanAction();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, SabirTarvelo::StrNotFiniteScan);
  EXPECT_EQ(mw->NbrTrajectoires, 1 + 4);
  // The two bottom trajectories ran to the end: 102 points each.
  EXPECT_GE(mw->NbrOfNotedPoints - before, 2 * 102);
  EXPECT_LE(mw->NbrOfNotedPoints - before, 2 * 102 + 2);
  for (int32_t i = before; i < mw->NbrOfNotedPoints; ++i) {
    ASSERT_TRUE(std::isfinite(mw->STxn[i]));
    ASSERT_TRUE(std::isfinite(mw->STVn[i]));
  }
  EXPECT_FALSE(mw->LastRunStopped());
}

TEST_F(RunControl, TheQuitShortcutDuringARunStopsItThenAsks) {
  mw->activateWindow();
  ASSERT_TRUE(WaitActive(mw));
  App::Get()->TMax = 100000.0;   // stopped long before its end
  App::Get()->SomeThingHasChanged = true;
  During(50, [&] { QTest::keyClick(mw, Qt::Key_Q, Qt::ControlModifier); });
  FirstRun();
  probe_.stop();
  ASSERT_TRUE(Acted());
  EXPECT_TRUE(mw->LastRunStopped());
  EXPECT_TRUE(boxes.shown.empty());
  boxes.Queue(platform::kMsgNo);
  ASSERT_TRUE(WaitForState([&] { return !boxes.shown.empty(); }));
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].code, 51);
  EXPECT_TRUE(QuitConfirmed());
}
