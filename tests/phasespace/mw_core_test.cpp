// The main window's core: first trajectory, store, plot furniture, redraw, progress
// window and lifecycle.
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <cmath>

#include "PhaseSpaceFixture.h"
#include "app/MenuAccessors.h"
#include "platform/Numbers.h"

using MWCore = PhaseSpaceTest;

TEST_F(MWCore, NewWindowHasTheStateOfAWindowJustOpened) {
  EXPECT_FALSE(mw->isVisible());
  EXPECT_EQ(mw->NbrOfNotedPoints, 0);
  EXPECT_EQ(mw->NbrTrajectoires, 0);
  EXPECT_TRUE(mw->STxn.empty());
  EXPECT_EQ(mw->MyPict, nullptr);
  EXPECT_EQ(mw->PixRect->LeftTop->x, 40);
  EXPECT_EQ(mw->PixRect->LeftTop->y, 10);
  EXPECT_EQ(mw->PixRect->RightBottom->x, 903);
  EXPECT_EQ(mw->PixRect->RightBottom->y, 530);
  EXPECT_FALSE(mw->MenuRedraw()->Visible());
  EXPECT_FALSE(mw->TimerMonitor->isActive());
  EXPECT_EQ(mw->TimerMonitor->interval(), 15000);
  EXPECT_EQ(mw->MenuPrint(), MenuPrint());   // the application's own item
  EXPECT_NE(mw->SubMenu0(), nullptr);
  // The placeholder scale maps the corners of (-1, 1) x (-1, 1) onto the plot area.
  EXPECT_DOUBLE_EQ(-1.0 * mw->MyScale->alpha->xx + mw->MyScale->beta->xx, 40.0);
  EXPECT_DOUBLE_EQ(1.0 * mw->MyScale->alpha->yy + mw->MyScale->beta->yy, 10.0);
}

TEST_F(MWCore, DefaultFirstTrajectory) {
  App::Get()->PrinterExist = true;
  FirstRun();
  EXPECT_EQ(mw->NbrOfNotedPoints, 2020);
  EXPECT_EQ(mw->STxn[0], 1.0);
  EXPECT_EQ(mw->STVn[0], 0.0);
  EXPECT_EQ(mw->STColor[0], QColor(0xFF, 0, 0));
  EXPECT_EQ(mw->STxn.size(), 4000u);    // grown twice by TMax entries
  EXPECT_EQ(mw->STVn.size(), mw->STxn.size());
  EXPECT_EQ(mw->STColor.size(), mw->STxn.size());
  for (int32_t i = 0; i < mw->NbrOfNotedPoints; ++i) {
    ASSERT_LE(mw->STxn[i], 3.14159265);
    ASSERT_GE(mw->STxn[i], -3.14159265);
  }
  // 202,000 steps from t = 0: the last one ends just past the final time.
  EXPECT_NEAR(Math::tn, 202000 * Math::h, 1e-6);
  EXPECT_GT(Math::tn, mw->Tmax);
  EXPECT_EQ(mw->STMousePos->text(), QStringLiteral("Number of points in memory = 2020"));
  const QString info = QStringLiteral("f = ") + platform::Format(1.01, "+##.00000") +
                       ", epsilon = " + platform::Format(0.1, "+##.00000") + ", Tmax = " +
                       platform::Format(2000.0, "+#####") + " periods, step = " +
                       platform::Format(Math::h, "#.00000e") + " x(t=0) = " +
                       platform::Format(1.0, "##.00") + " dx/dt(t=0) = " +
                       platform::Format(0.0, "##.00");
  EXPECT_EQ(mw->STError->text(), info);
  EXPECT_FALSE(App::Get()->ParamsChanged);
  EXPECT_EQ(mw->NbrTrajectoires, 1);
  EXPECT_TRUE(mw->OriginalWindowIsOn);
  EXPECT_TRUE(mw->MenuSavePict()->Visible());
  EXPECT_TRUE(mw->MenuRedraw()->Visible());
  EXPECT_TRUE(mw->MenuBackOriginal()->Visible());
  EXPECT_TRUE(mw->MenuPrint()->Visible());

  // The picture: canvas size, red dots in the plot, black frame, axes over the dots.
  ASSERT_NE(mw->MyPict, nullptr);
  EXPECT_EQ(mw->MyPict->size(), mw->Cnvs->size());
  EXPECT_EQ(mw->MyPict->format(), QImage::Format_RGB32);
  EXPECT_TRUE(PlotHasColour(0xFF0000));
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(Pixel(40, 300), 0x000000u);     // left edge of the frame
  EXPECT_EQ(Pixel(500, 10), 0x000000u);     // top edge
  const int axisX = platform::ToInt32(mw->MyScale->beta->xx);
  const int axisY = platform::ToInt32(mw->MyScale->beta->yy);
  for (int y = 11; y < 530; y += 7) ASSERT_EQ(Pixel(axisX, y), 0x000000u) << y;
  for (int x = 41; x < 903; x += 7) ASSERT_EQ(Pixel(x, axisY), 0x000000u) << x;
  // The first point (1, 0) sits on the velocity axis: its dot lies under the axis line,
  // which is black, while the dot shows on either side of it.
  const int i = platform::ToInt32(mw->MyScale->alpha->xx * 1.0 + mw->MyScale->beta->xx);
  EXPECT_EQ(Pixel(i, axisY - 1) == 0xFF0000u || Pixel(i - 1, axisY - 1) == 0xFF0000u, true);
}

TEST_F(MWCore, PrintItemFollowsThePrinter) {
  App::Get()->PrinterExist = false;
  App::Get()->TMax = 50.0;
  FirstRun();
  EXPECT_FALSE(mw->MenuPrint()->Visible());
}

TEST_F(MWCore, FoldingKeepsTheVelocityAndFoldsOnlyTheStoredCopy) {
  struct Case { double start, stored; } cases[] = {
      {10.0, 10.0 - 6.2831853 - 6.2831853}, {3.2, 3.2 - 6.2831853},
      {3.14159265, 3.14159265}, {-3.14159265, -3.14159265}, {-4.0, -4.0 + 6.2831853},
  };
  mw->NewPicture(mw->Cnvs->width(), mw->Cnvs->height());
  mw->Tmax = 0.0;   // one point: the start itself
  Math::h = App::Get()->Pas;
  Math::hs2 = Math::h / 2.0;
  Math::hs6 = Math::h / 6.0;
  for (const Case& c : cases) {
    mw->DoScanning(c.start, 7.5, QColor(0, 0, 255));
    ASSERT_GT(mw->NbrOfNotedPoints, 0);
    EXPECT_EQ(mw->STxn[mw->NbrOfNotedPoints - 1], c.stored) << c.start;
    EXPECT_EQ(mw->STVn[mw->NbrOfNotedPoints - 1], 7.5);
  }
  EXPECT_EQ(mw->NbrOfNotedPoints, 5);
  // Far-away positions fold in bounded time. A non-finite state is not a point: the run
  // stops there, stores nothing and says so.
  mw->DoScanning(1.0e300, 0.0, QColor(0, 0, 255));
  EXPECT_EQ(mw->NbrOfNotedPoints, 6);
  EXPECT_LE(std::fabs(mw->STxn[5]), 3.14159265);
  boxes.Queue(platform::kMsgOk);
  mw->DoScanning(std::nan(""), 0.0, QColor(0, 0, 255));
  EXPECT_EQ(mw->NbrOfNotedPoints, 6);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, SabirTarvelo::StrNotFinite);
}

TEST_F(MWCore, GetColorTable) {
  EXPECT_EQ(mw->GetColor(0), QColor(255, 0, 0));
  EXPECT_EQ(mw->GetColor(255), QColor(255, 0, 0));
  EXPECT_EQ(mw->GetColor(85), QColor(0, 255, 0));
  EXPECT_EQ(mw->GetColor(170), QColor(0, 0, 255));
  EXPECT_EQ(mw->GetColor(300), mw->GetColor(45));
  EXPECT_EQ(mw->GetColor(256), mw->GetColor(1));
  EXPECT_EQ(mw->GetColor(510), mw->GetColor(255));
}

TEST_F(MWCore, StoreGrowsByTMaxEntries) {
  App::Get()->TMax = 2000.0;
  ASSERT_TRUE(mw->Redimensionne());
  EXPECT_EQ(mw->STxn.size(), 2000u);
  ASSERT_TRUE(mw->Redimensionne());
  EXPECT_EQ(mw->STxn.size(), 4000u);
  EXPECT_EQ(mw->STColor.size(), 4000u);
}

TEST_F(MWCore, FailedStoreGrowthEndsTheRunWithTheStopMessage) {
  MW::StoreLimitForTests = 300;
  App::Get()->TMax = 200.0;
  boxes.Queue(platform::kMsgOk);
  FirstRun();
  EXPECT_EQ(mw->NbrOfNotedPoints, 200);   // the second growth of 200 is refused
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, SabirBasic::StrNotEnoughMemory);
  EXPECT_EQ(boxes.shown[0].code, 16);
  EXPECT_FALSE(platform::RunInProgress());
  EXPECT_TRUE(Monitor::Get()->PBOk->isEnabled());
}

TEST_F(MWCore, DrawPointStrictlyInsideTheFrame) {
  mw->NewPicture(mw->Cnvs->width(), mw->Cnvs->height());
  const TEchelle& s = *mw->MyScale;   // (-1, 1) x (-1, 1) onto (40, 10) .. (903, 530)
  auto xAt = [&](double px) { return (px - s.beta->xx) / s.alpha->xx; };
  auto vAt = [&](double py) { return (py - s.beta->yy) / s.alpha->yy; };
  struct Case { double px, py; int dot, half; bool drawn; } cases[] = {
      {40.5, 200.5, 2, 1, false},   // on the left frame line
      {41.5, 200.5, 2, 1, true},    // one pixel inside
      {100.5, 10.5, 2, 1, false},   // on the top line
      {100.5, 200.5, 2, 1, true},
      {100.5, 200.5, 4, 2, true},
      {902.5, 529.5, 2, 1, true},
      {903.5, 300.5, 2, 1, false},
  };
  for (const Case& c : cases) {
    mw->MyPict->fill(Qt::white);
    App::Get()->DotSize = c.dot;
    App::Get()->DotSizeOnTwo = c.half;
    mw->CurGraphics->ForeColor = QColor(0, 0, 255);
    mw->DrawPoint(xAt(c.px), vAt(c.py));
    mw->CurGraphics->Flush();
    int count = 0;
    QRect box;
    for (int y = 0; y < mw->MyPict->height(); ++y)
      for (int x = 0; x < mw->MyPict->width(); ++x)
        if (Pixel(x, y) == 0x0000FFu) { ++count; box |= QRect(x, y, 1, 1); }
    EXPECT_EQ(count > 0, c.drawn) << c.px << "," << c.py;
    if (c.drawn) {
      const int i = static_cast<int>(c.px), j = static_cast<int>(c.py);
      EXPECT_TRUE(QRect(i - c.half, j - c.half, c.dot, c.dot).contains(box)) << c.px;
    }
  }
  // Far-away and non-finite points are never drawn anywhere.
  mw->MyPict->fill(Qt::white);
  for (double x : {1e300, -1e300, static_cast<double>(std::nan("")), static_cast<double>(INFINITY)}) mw->DrawPoint(x, 0.0);
  mw->DrawPoint(0.0, std::nan(""));
  mw->CurGraphics->Flush();
  EXPECT_FALSE(PlotHasColour(0x0000FF));
}

TEST_F(MWCore, GotTicTable) {
  struct Case { double d, step; } cases[] = {
      {1.0, 1.0}, {-1.0, 1.0}, {10.0, 10.0}, {3.0, 3.0}, {0.5, 0.5}, {0.3, 0.3},
      {0.7853981625, 0.7}, {0.375, 0.3}, {25.0, 20.0}, {0.05, 0.05},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(mw->GotTic(c.d), c.step) << c.d;
}

class Furniture : public PhaseSpaceTest {
 protected:
  void View(double x0, double x1, double v0, double v1) {
    mw->NewPicture(mw->Cnvs->width(), mw->Cnvs->height());
    mw->UserRect->Set(x0, x1, v0, v1);
    mw->MyScale->Set(mw->PixRect, mw->UserRect, false);
    mw->Clear();
  }
  int Row(double v) const {
    return platform::ToInt32(mw->MyScale->alpha->yy * v + mw->MyScale->beta->yy);
  }
  int Col(double x) const {
    return platform::ToInt32(mw->MyScale->alpha->xx * x + mw->MyScale->beta->xx);
  }
  bool InkIn(const QRect& r) const {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (mw->MyPict->rect().contains(x, y) && Pixel(x, y) != 0xFFFFFFu) return true;
    return false;
  }
};

TEST_F(Furniture, VerticalGraduationsTicksEverywhereLabelsInside) {
  View(-3.0, 3.0, -2.0, 2.0);
  mw->GradVert(mw->GotTic(4.0 / 8.0), "+#.00");
  mw->CurGraphics->Flush();
  for (double v = -1.5; v < 1.6; v += 0.5) {
    const int r = Row(v);
    for (int x = 41; x < 55; ++x) ASSERT_EQ(Pixel(x, r), 0u) << v << " " << x;
    EXPECT_TRUE(InkIn(QRect(56, r - 14, 40, 14))) << "label of " << v;
  }
  // The end ticks lie on the frame corners and carry no label.
  EXPECT_FALSE(InkIn(QRect(58, Row(-2.0) - 14, 40, 12)));
  EXPECT_FALSE(InkIn(QRect(58, Row(2.0) + 16, 40, 10)));
}

TEST_F(Furniture, HorizontalGraduationsAndAxesOutsideAViewWithoutZero) {
  View(1.0, 2.0, 1.0, 3.0);
  // Zero lies left of and below the view: both axis lines fall off the plot area.
  mw->DrawAxis();
  mw->CurGraphics->Flush();
  EXPECT_FALSE(InkIn(QRect(41, 11, 861, 518)));
  mw->GradHor(mw->GotTic(2.0 / 8.0), "+#.00");   // step 0.2
  mw->CurGraphics->Flush();
  for (double x = 1.2; x < 1.9; x += 0.2) {
    const int c = Col(x);
    for (int y = 530 - 15; y < 530; ++y) ASSERT_EQ(Pixel(c, y), 0u) << x << " " << y;
    EXPECT_TRUE(InkIn(QRect(c, 530 - 15 - 16, 40, 16))) << "label of " << x;
  }
}

TEST_F(Furniture, GraduationsNeverLoopBeyondTheAxisPixels) {
  View(-1.0, 1.0, -1.0e9, 1.0e9);
  mw->GradVert(1.0e-3, "+#.00");    // two trillion ticks asked for 520 pixels: none drawn
  mw->GradHor(0.0, "+#.00");
  mw->GradVert(std::nan(""), "+#.00");
  mw->CurGraphics->Flush();
  EXPECT_FALSE(InkIn(QRect(41, 11, 861, 518)));
}

TEST_F(Furniture, LegendsStandInTheMargins) {
  View(-3.0, 3.0, -3.0, 3.0);
  mw->DrawLegends();
  mw->CurGraphics->Flush();
  const int h = mw->MyPict->height();
  EXPECT_TRUE(InkIn(QRect(440, h - 40, 60, 40)));      // "x" under the middle
  EXPECT_FALSE(InkIn(QRect(41, 11, 861, 500)));        // nothing over the plot
  // "dx/dt" reads upwards in the left margin: taller than wide.
  QRect box;
  for (int y = 11; y < h - 41; ++y)
    for (int x = 0; x < 40; ++x)
      if (Pixel(x, y) != 0xFFFFFFu && x != 40) box |= QRect(x, y, 1, 1);
  ASSERT_FALSE(box.isEmpty());
  EXPECT_GT(box.height(), 2 * box.width());
}

TEST_F(MWCore, RedrawOfTheSameViewGivesTheComputedPicture) {
  App::Get()->TMax = 300.0;
  FirstRun();
  mw->CurGraphics->Flush();
  const QImage computed = mw->MyPict->copy();
  const TRectDbl r = *mw->MyScale->xRect;
  mw->RedrawData(r.xMin, r.xMax, r.yMin, r.yMax);
  EXPECT_TRUE(*mw->MyPict == computed);
  EXPECT_EQ(mw->STMousePos->text(),
            SabirTarvelo::StrNumberOfDotsInMemory + QString::number(mw->NbrOfNotedPoints));
  // A zoom replays only the points inside the new view; restoring brings them all back.
  mw->RedrawData(0.0, 1.0, 0.0, 1.0);
  EXPECT_FALSE(*mw->MyPict == computed);
  mw->RedrawData(r.xMin, r.xMax, r.yMin, r.yMax);
  EXPECT_TRUE(*mw->MyPict == computed);
}

TEST_F(MWCore, RedrawRefusesEmptyStoresAndUndrawableViews) {
  mw->MenuRedraw()->SetVisible(true);
  mw->RedrawData(-1.0, 1.0, -1.0, 1.0);
  EXPECT_FALSE(mw->MenuRedraw()->Visible());
  EXPECT_EQ(mw->MyPict, nullptr);

  App::Get()->TMax = 100.0;
  FirstRun();
  mw->CurGraphics->Flush();
  const QImage before = mw->MyPict->copy();
  const TRectDbl view = *mw->MyScale->xRect;
  for (auto bad : {std::array<double, 4>{0.5, 0.5, -1.0, 1.0},
                   std::array<double, 4>{-1.0, 1.0, 2.0, 2.0},
                   std::array<double, 4>{-1.0, INFINITY, -1.0, 1.0},
                   std::array<double, 4>{std::nan(""), 1.0, -1.0, 1.0}}) {
    mw->RedrawData(bad[0], bad[1], bad[2], bad[3]);
    EXPECT_TRUE(*mw->MyPict == before);
    EXPECT_EQ(mw->MyScale->xRect->xMin, view.xMin);
    EXPECT_EQ(mw->MyScale->xRect->yMax, view.yMax);
  }
  // Equal velocity bounds give no first run either.
  App::Get()->VMin = App::Get()->VMax = 1.0;
  FirstRun();
  EXPECT_TRUE(*mw->MyPict == before);
}

// The bar paints the value it was last shown, held within its range, whatever
// QProgressBar's own value says; a value above the maximum shows a full bar.
TEST_F(MWCore, ProgressBarPaintsTheValueItShows) {
  MonitorProgressBar* bar = Monitor::Get()->PBProgress;
  bar->Restart(100);
  auto picture = [&](int32_t v) {
    bar->SetValue(v);
    bar->Show();
    return bar->grab().toImage();
  };
  struct Case { int32_t value, shown; } cases[] = {{0, 0}, {50, 50}, {100, 100}, {250, 100}, {-5, 0}};
  for (const Case& c : cases) {
    picture(c.value);
    EXPECT_EQ(bar->Value(), c.value);
    EXPECT_EQ(bar->Shown(), c.shown) << c.value;
  }
  const QImage empty = picture(0), half = picture(50), full = picture(100), beyond = picture(250);
  EXPECT_NE(empty, half);
  EXPECT_NE(half, full);
  EXPECT_EQ(full, beyond);
  // After a default run the bar holds the count of points, shown full.
  FirstRun();
  EXPECT_EQ(bar->Value(), mw->NbrOfNotedPoints);
  EXPECT_EQ(bar->Shown(), bar->Maximum());
}

TEST_F(MWCore, ProgressWindowProtocol) {
  App::Get()->TMax = 10000.0;   // long enough for the run to yield to the event loop
  Monitor* mon = Monitor::Get();
  // Look at the window while the run yields.
  bool seen = false;
  QString textDuring;
  bool okDuring = true;
  QTimer probe;
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (platform::RunInProgress() && !seen) {
      seen = true;
      textDuring = mon->STProgress->text();
      okDuring = mon->PBOk->isEnabled();
    }
  });
  probe.start();
  LetTheNextRunYieldAtOnce();
  FirstRun();
  probe.stop();
  ASSERT_TRUE(seen);
  EXPECT_EQ(textDuring, SabirTarvelo::StrProgressTrajetory);
  EXPECT_FALSE(okDuring);

  EXPECT_TRUE(mon->isVisible());
  EXPECT_TRUE(mon->PBOk->isEnabled());
  EXPECT_TRUE(mon->STIJ->isVisible());
  EXPECT_EQ(mon->STProgress->text(), SabirTarvelo::StrProgressTrajetory + "\n" +
                                         SabirTarvelo::StrNowYouCan + "\n" +
                                         SabirTarvelo::StrOneTrajLeft);
  // The bar counts the section points (f x TMax of them, not TMax) and ends full.
  EXPECT_NEAR(mon->PBProgress->Maximum(), mw->NbrOfNotedPoints, 1);
  EXPECT_EQ(mon->PBProgress->Value(), mon->PBProgress->Maximum());
  const double lastTime = (mw->NbrOfNotedPoints - 1) * 100 * Math::h;
  EXPECT_EQ(mon->STIJ->text(), "Tn = " + platform::Format(lastTime / 2.0 / 3.14159265, "#####") +
                                   " (Periods)");
  EXPECT_TRUE(mw->TimerMonitor->isActive());
  EXPECT_EQ(mw->TimerMonitor->interval(), 15000);
  mw->TimerMonitor->start(1);   // let the countdown end now
  EXPECT_TRUE(WaitForState([&] { return !mw->TimerMonitor->isActive(); }));
  EXPECT_FALSE(mon->isVisible());
  EXPECT_FALSE(mw->TimerMonitor->isActive());
}

TEST_F(MWCore, NoRunStartsDuringARun) {
  App::Get()->TMax = 10000.0;   // long enough for the run to yield to the event loop
  mw->show();
  int attempts = 0;
  QTimer probe;
  probe.setInterval(0);
  QPointer<MW> guard(mw);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (!platform::RunInProgress() || attempts > 0) return;
    ++attempts;
    App::Get()->ParamsChanged = true;
    mw->DoFirstScan();     // refused: a run is in progress
    mw->DoScanAction();
    mw->RedrawData(-1, 1, -1, 1);
  });
  probe.start();
  LetTheNextRunYieldAtOnce();
  FirstRun();
  probe.stop();
  ASSERT_EQ(attempts, 1);
  ASSERT_FALSE(guard.isNull());
  EXPECT_EQ(mw->NbrTrajectoires, 1);
  EXPECT_EQ(mw->MyScale->xRect->xMin, -3.14159265);
  EXPECT_TRUE(mw->isVisible());
}

TEST_F(MWCore, ClosingGivesAFreshHiddenWindowNextTime) {
  App::Get()->TMax = 50.0;
  FirstRun();
  mw->show();
  QPointer<MW> old(mw);
  EXPECT_TRUE(mw->close());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());
  MW* fresh = MW::Get();
  EXPECT_FALSE(fresh->isVisible());
  EXPECT_EQ(fresh->MyPict, nullptr);
  EXPECT_EQ(fresh->NbrOfNotedPoints, 0);
  EXPECT_EQ(fresh->NbrTrajectoires, 0);
  EXPECT_EQ(fresh->Cnvs->size(), QSize(913, 570));
  mw = fresh;
}

TEST_F(MWCore, CanvasPaintShowsThePicture) {
  App::Get()->TMax = 100.0;
  FirstRun();
  mw->show();
  const QImage shot = mw->Cnvs->grab().toImage().convertToFormat(QImage::Format_RGB32);
  mw->CurGraphics->Flush();
  ASSERT_EQ(shot.size(), mw->MyPict->size());
  EXPECT_TRUE(shot == *mw->MyPict);
}

TEST_F(MWCore, ANonFiniteFirstTrajectoryStopsWithItsMessage) {
  App::Get()->Epsilon = 1.0e307;
  App::Get()->TMax = 100.0;
  boxes.Queue(platform::kMsgOk);
  FirstRun();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, SabirTarvelo::StrNotFinite);
  EXPECT_GE(mw->NbrOfNotedPoints, 1);
  EXPECT_LT(mw->NbrOfNotedPoints, 102);
  for (int32_t i = 0; i < mw->NbrOfNotedPoints; ++i) {
    ASSERT_TRUE(std::isfinite(mw->STxn[i]));
    ASSERT_TRUE(std::isfinite(mw->STVn[i]));
  }
  EXPECT_FALSE(platform::RunInProgress());
  EXPECT_TRUE(Monitor::Get()->PBOk->isEnabled());
}

TEST_F(MWCore, StoreBudgetEndsTheRunWithTheMemoryMessage) {
  // About 304 points a trajectory, stored in chunks of 100 entries.
  App* a = App::Get();
  a->Omega = 3.03;
  a->Pas = (6.2831853 / a->Omega) / a->NPas;
  a->TMax = 100.0;
  engine::PointStore::SetBudgetForTests(250 * engine::PointStore::kBytesPerPoint);
  boxes.Queue(platform::kMsgOk);
  FirstRun();
  engine::PointStore::SetBudgetForTests(0);
  EXPECT_EQ(mw->NbrOfNotedPoints, 200);   // a third chunk would pass the budget
  EXPECT_EQ(mw->Store.Count(), 200);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, SabirBasic::StrNotEnoughMemory);
  EXPECT_FALSE(platform::RunInProgress());
  // The same budget during a scan on worker threads.
  engine::PointStore::SetBudgetForTests(1000 * engine::PointStore::kBytesPerPoint);
  boxes.Queue(platform::kMsgOk);
  mw->DoScanAction();
  engine::PointStore::SetBudgetForTests(0);
  EXPECT_EQ(mw->NbrOfNotedPoints, 1000);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, SabirBasic::StrNotEnoughMemory);
  EXPECT_TRUE(Monitor::Get()->PBOk->isEnabled());
}

TEST_F(MWCore, PictureMemoryIsReusedWhenItsSizeStays) {
  App::Get()->TMax = 50.0;
  FirstRun();
  const uchar* bits = mw->MyPict->constBits();
  FirstRun();
  EXPECT_EQ(mw->MyPict->constBits(), bits);
  EXPECT_EQ(mw->MyPict->size(), mw->Cnvs->size());
}
