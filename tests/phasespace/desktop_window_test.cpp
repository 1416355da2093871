// The main window and its progress window as a desktop user meets them: the main
// window keeps its size, the progress window stays above it without taking the
// keyboard, and the main window's commands answer right after a run.
#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "PhaseSpaceFixture.h"
#include "app/MainMenuBar.h"
#include "app/MenuAccessors.h"
#include "app/Startup.h"
#include "platform/Menu.h"

namespace {

class DesktopWindows : public PhaseSpaceTest {
 protected:
  void SetUp() override {
    PhaseSpaceTest::SetUp();
    App::Get()->TMax = 50.0;   // a short run
  }
  void TearDown() override {
    QuitConfirmed() = false;
    PhaseSpaceTest::TearDown();
  }
  // The main window up and active, as after the start.
  void ShowActive() {
    mw->show();
    mw->activateWindow();
    ASSERT_TRUE(WaitActive(mw));
  }
};

TEST_F(DesktopWindows, MainWindowCannotBeResizedOrMaximised) {
  ShowActive();
  const QSize size = mw->size();
  EXPECT_EQ(mw->minimumSize(), size);
  EXPECT_EQ(mw->maximumSize(), size);
  EXPECT_FALSE(mw->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(mw->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(mw->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  // The window system is told the same limits, so it offers no resizing and no
  // maximising; a resize asked for by code changes nothing either.
  ASSERT_NE(mw->windowHandle(), nullptr);
  EXPECT_EQ(mw->windowHandle()->minimumSize(), mw->windowHandle()->maximumSize());
  EXPECT_EQ(mw->windowHandle()->maximumSize(), size);
  mw->resize(size.width() + 300, size.height() + 200);
  EXPECT_EQ(mw->size(), size);
  // The canvas stays inside the content, whole.
  EXPECT_LE(mw->Cnvs->geometry().right(), mw->centralWidget()->width() - 1);
}

TEST_F(DesktopWindows, ProgressWindowIsAToolWindowOfTheMainWindow) {
  ShowActive();
  FirstRun();
  Monitor* mon = Monitor::Existing();
  ASSERT_NE(mon, nullptr);
  EXPECT_TRUE(mon->isVisible());
  EXPECT_TRUE(mon->isWindow());
  EXPECT_EQ(mon->parentWidget(), mw);
  EXPECT_EQ(mon->windowType(), Qt::Tool);
  EXPECT_TRUE(mon->testAttribute(Qt::WA_ShowWithoutActivating));
  // Its window system window is a child of the main window's: kept above it.
  ASSERT_NE(mon->windowHandle(), nullptr);
  EXPECT_EQ(mon->windowHandle()->transientParent(), mw->windowHandle());
}

TEST_F(DesktopWindows, AfterARunTheMainWindowKeepsTheKeyboardAndCtrlQWorks) {
  ShowActive();
  QAction* quit = MainMenuBar::Get()->Find("FileQuit")->Action();
  ASSERT_NE(quit, nullptr);
  QSignalSpy quitting(quit, &QAction::triggered);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    FirstRun();
    QCoreApplication::processEvents();
    Monitor* mon = Monitor::Existing();
    ASSERT_NE(mon, nullptr);
    EXPECT_TRUE(mon->isVisible());
    EXPECT_TRUE(mon->PBOk->isEnabled());
    EXPECT_FALSE(mon->isActiveWindow());
    EXPECT_EQ(QApplication::activeWindow(), mw);
    EXPECT_EQ(QGuiApplication::focusWindow(), mw->windowHandle());
  }
  // The quit command answers at once, as typed on the main window.
  QTest::keyClick(mw->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(quitting.count(), 1);
  EXPECT_TRUE(QuitConfirmed());
}

TEST_F(DesktopWindows, ReturnPressesOkOnceTheUserGivesTheProgressWindowTheFocus) {
  ShowActive();
  FirstRun();
  Monitor* mon = Monitor::Existing();
  ASSERT_NE(mon, nullptr);
  ASSERT_TRUE(mon->isVisible());
  // The user clicks into the progress window.
  mon->activateWindow();
  ASSERT_TRUE(WaitActive(mon));
  QTest::keyClick(mon->windowHandle(), Qt::Key_Return);
  EXPECT_FALSE(mon->isVisible());
  // Return does nothing while OK is disabled (during a run).
  mon->show();
  mon->PBOk->setEnabled(false);
  mon->activateWindow();
  ASSERT_TRUE(WaitActive(mon));
  QTest::keyClick(mon->windowHandle(), Qt::Key_Enter);
  EXPECT_TRUE(mon->isVisible());
  mon->PBOk->setEnabled(true);
  QTest::keyClick(mon->windowHandle(), Qt::Key_Enter);
  EXPECT_FALSE(mon->isVisible());
}

}  // namespace
