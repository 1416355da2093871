// The older update dialog: its activation layout, the timer with its blinking label
// and time-out question, the page fetch, and its buttons.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "update_fixture.h"

namespace {

// Every test here runs in English and works on the dialog from UpdateDlg::Get(); the base SetUp
// dropped any earlier one.
class UpdateDlgTest : public UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    SetLanguage(0);
    dlg = UpdateDlg::Get();
  }
  void TearDown() override {
    // The period is set through a static, so the 2 ms used by one test is put back to 1000 before
    // the next test runs.
    UpdateDlg::SetTimerPeriodForTests(1000);
    UpdateTest::TearDown();
  }
  // Waits for the page fetch started by the last activation.
  void WaitForFetch() {
    // A null reply means the last activation started no fetch, and the helper fails here.
    QNetworkReply* reply = dlg->PendingFetch();
    ASSERT_NE(reply, nullptr);
    QSignalSpy done(reply, &QNetworkReply::finished);
    ASSERT_TRUE(done.wait(kNetworkWaitMs));
    // Lets work queued at the end of the reply run before the caller checks the dialog.
    QCoreApplication::processEvents();
  }
  // Uses isHidden, not isVisible, so the label's own state is read even while the dialog itself is
  // not shown.
  bool LabelShown() const { return !dlg->STProgramIsUpdate->isHidden(); }

  UpdateDlg* dlg = nullptr;
  // No default answer is set; each test queues or sets the answers it needs.
  platform::MsgBoxRecorder boxes;
};

// Nothing is shown or timed before activation. The three buttons share the row at y 204, every
// control listed is 20 high, and the abort button starts hidden.
TEST_F(UpdateDlgTest, DesignAndOpen) {
  EXPECT_EQ(dlg->size(), QSize(576, 240));
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_FALSE(dlg->TimerUpdate->isActive());
  for (QWidget* w : std::initializer_list<QWidget*>{dlg->PBAbort, dlg->PBNo, dlg->PBOk, dlg->PBYes,
                                                    dlg->ProgBarURL})
    EXPECT_EQ(w->height(), 20) << w->objectName().toStdString();
  EXPECT_EQ(dlg->PBNo->geometry().topLeft(), QPoint(166, 204));
  EXPECT_EQ(dlg->PBOk->geometry().topLeft(), QPoint(254, 204));
  EXPECT_EQ(dlg->PBYes->geometry().topLeft(), QPoint(340, 204));
  EXPECT_EQ(dlg->STProgramIsUpdate->text().size(), 66);
  EXPECT_TRUE(dlg->STProgramIsUpdate->text().endsWith("update ?\""));
  EXPECT_TRUE(dlg->PBAbort->isHidden());
  EXPECT_FALSE(dlg->MsgAlreadyPublished);
}

TEST_F(UpdateDlgTest, ActivationLaysOutAndStartsTheSearch) {
  // Activation sizes the bar to the dialog width less 40, starting at x 20: 576 - 40 = 536. It
  // centres the abort button: (576 - 80) / 2 = 248, which fits an 80-wide button.
  dlg->Event_Activate();
  EXPECT_EQ(dlg->ProgBarURL->geometry(), QRect(20, 14, 536, 20));
  EXPECT_EQ(dlg->ProgBarURL->value(), 0);
  EXPECT_EQ(dlg->PBAbort->geometry().topLeft(), QPoint(248, 39));
  EXPECT_FALSE(dlg->PBAbort->isHidden());
  EXPECT_FALSE(LabelShown());
  EXPECT_EQ(dlg->STProgramIsUpdate->text(), "Please wait, searching for updates on the web...");
  EXPECT_EQ(dlg->NumberOfTry, 0);
  EXPECT_TRUE(dlg->TimerUpdate->isActive());
  EXPECT_FALSE(dlg->TimerUpdate->isSingleShot());
  EXPECT_EQ(dlg->TimerUpdate->interval(), 1000);

  dlg->resize(600, 240);
  // At width 600 the same rules give 560 and (600 - 80) / 2 = 260, so each activation recomputes
  // from the current size.
  dlg->Event_Activate();
  EXPECT_EQ(dlg->ProgBarURL->width(), 560);
  EXPECT_EQ(dlg->PBAbort->x(), 260);
  // Ends the search that the activations started.
  dlg->DoAbort();
}

TEST_F(UpdateDlgTest, TicksBlinkThenAskWhetherToGoOn) {
  dlg->Event_Activate();   // nothing to fetch: this test is about the timer alone
  dlg->WebAdress = "https://www.quorvane.example/versions.html";
  // Each tick flips the label, which is shown on odd ticks, and no question is asked up to the
  // 15th tick.
  for (int tick = 1; tick <= 15; ++tick) {
    dlg->TimerUpdate_Action();
    EXPECT_EQ(LabelShown(), tick % 2 == 1) << tick;
  }
  EXPECT_TRUE(boxes.shown.empty());

  boxes.Queue(platform::kMsgYes);
  dlg->TimerUpdate_Action();   // the 16th
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The question joins StrTheSearch, the address and StrNotASuccess with line ends between them.
  EXPECT_EQ(boxes.shown[0].text,
            "Research at:\nhttps://www.quorvane.example/versions.html\nis unsuccessful. Do you want to continue ?");
  EXPECT_EQ(boxes.shown[0].code, 52);
  EXPECT_EQ(boxes.shown[0].title, "Warning !");
  // Yes resets the count to 0 and keeps the timer running, so the next question comes 16 ticks
  // later.
  EXPECT_EQ(dlg->NumberOfTry, 0);
  EXPECT_TRUE(dlg->TimerUpdate->isActive());

  for (int tick = 1; tick <= 15; ++tick) dlg->TimerUpdate_Action();
  EXPECT_EQ(boxes.shown.size(), 1u);
  boxes.Queue(platform::kMsgNo);
  dlg->TimerUpdate_Action();   // the 32nd since the activation
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_FALSE(dlg->IsOk);
  EXPECT_FALSE(dlg->TimerUpdate->isActive());
  EXPECT_FALSE(dlg->isVisible());
}

TEST_F(UpdateDlgTest, TimerRunsTheQuestionWithAShortPeriod) {
  // A 2 ms period lets the real timer reach the 16th tick through the event loop, while the QTRY
  // macro polls until the box appears.
  UpdateDlg::SetTimerPeriodForTests(2);
  boxes.AnswerAllWith(platform::kMsgNo);
  dlg->show();
  dlg->Event_Activate();   // no address: nothing is fetched, the question comes all the same
  QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), size_t(1), 120000);
  // With no address, the middle line is empty, hence two line ends in a row.
  EXPECT_EQ(boxes.shown[0].text, "Research at:\n\nis unsuccessful. Do you want to continue ?");
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_FALSE(dlg->TimerUpdate->isActive());
}

TEST_F(UpdateDlgTest, ProgressValues) {
  dlg->HTMLViewer1_DocumentProgressChanged("x", 40);
  EXPECT_EQ(dlg->ProgBarURL->value(), 40);
  // A negative value is ignored, and the bar keeps 40; 0 and 100 both set it.
  dlg->HTMLViewer1_DocumentProgressChanged("x", -1);
  EXPECT_EQ(dlg->ProgBarURL->value(), 40);
  for (int p : {0, 100}) {
    dlg->HTMLViewer1_DocumentProgressChanged("x", p);
    EXPECT_EQ(dlg->ProgBarURL->value(), p);
  }
}

TEST_F(UpdateDlgTest, ButtonsLeaveTheAnswer) {
  struct Case {
    QPushButton* UpdateDlg::*button;
    bool isOk;
  };
  // Member pointers pick each button on the same dialog; only Yes leaves IsOk true.
  const Case cases[] = {{&UpdateDlg::PBYes, true}, {&UpdateDlg::PBNo, false}, {&UpdateDlg::PBOk, false},
                        {&UpdateDlg::PBAbort, false}};
  for (const Case& c : cases) {
    dlg->show();
    dlg->Event_Activate();
    // IsOk starts opposite to the expected value, so each click proves that it writes the answer.
    dlg->IsOk = !c.isOk;
    (dlg->*c.button)->click();
    EXPECT_EQ(dlg->IsOk, c.isOk);
    EXPECT_FALSE(dlg->TimerUpdate->isActive());
    EXPECT_FALSE(dlg->isVisible());
  }
}

TEST_F(UpdateDlgTest, LoadedPageEndsTheSearch) {
  LoopbackServer server;
  server.contentType = "text/html";
  server.body = "<html><body><script>alert('never run')</script>2.0.3</body></html>";
  dlg->WebAdress = server.Url("/versions.html");
  dlg->Event_Activate();
  dlg->TimerUpdate_Action();   // the label is showing
  WaitForFetch();
  EXPECT_EQ(server.requests, 1);
  // A successful load ends the search: the timer stops, the label is hidden although the tick
  // before had shown it, and the bar reads 100.
  EXPECT_FALSE(dlg->TimerUpdate->isActive());
  EXPECT_FALSE(LabelShown());
  EXPECT_EQ(dlg->ProgBarURL->value(), 100);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(UpdateDlgTest, FetchErrorIsShownThenEndsTheSearch) {
  LoopbackServer server;
  // One server serves both passes. A 404 answer and a port with no listener each give a single box
  // with code 0.
  for (bool closedPort : {false, true}) {
    server.status = "404 Not Found";
    dlg->WebAdress = closedPort ? LoopbackServer::ClosedUrl() : server.Url("/versions.html");
    // NoError is set true on each pass, so the test sees the error clear it.
    dlg->NoError = true;
    boxes.shown.clear();
    boxes.AnswerAllWith(platform::kMsgOk);
    dlg->Event_Activate();
    WaitForFetch();
    ASSERT_EQ(boxes.shown.size(), 1u) << closedPort;
    EXPECT_FALSE(boxes.shown[0].text.isEmpty());
    EXPECT_EQ(boxes.shown[0].code, 0);   // the error text alone
    EXPECT_FALSE(dlg->NoError);
    EXPECT_FALSE(dlg->TimerUpdate->isActive());
    EXPECT_FALSE(LabelShown());
  }
}

TEST_F(UpdateDlgTest, ClosingItsOwnMessageDoesNotRestartTheSearch) {
  LoopbackServer server;
  server.status = "500 Internal Server Error";
  boxes.AnswerAllWith(platform::kMsgOk);
  dlg->WebAdress = server.Url("/versions.html");
  dlg->show();
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg, 120000));
  // Activating the window started a fetch, and the 500 answer ended that search with one box.
  WaitForFetch();   // the activation started a fetch, whose error ended the search
  EXPECT_EQ(server.requests, 1);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(dlg->TimerUpdate->isActive());

  // The time-out question, while its box has taken the focus away from the dialog;
  // Yes goes on with the same search.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 120000));
  dlg->TimerUpdate->start();
  // Focus moved to another window first. With the count at 15, the next tick is the 16th and asks
  // the question.
  dlg->NumberOfTry = 15;
  boxes.Queue(platform::kMsgYes);
  dlg->TimerUpdate_Action();
  EXPECT_EQ(boxes.shown.size(), 2u);
  // After Yes the count restarted from 0, so this tick brings it to 1.
  dlg->TimerUpdate_Action();   // blinking again
  // The box closes and the dialog comes back to the front: the search goes on as it was.
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg, 120000));
  QCoreApplication::processEvents();
  // Coming back to the front after its own question starts no new fetch and keeps the count, so
  // the server still shows one request.
  EXPECT_EQ(dlg->PendingFetch(), nullptr);
  EXPECT_EQ(dlg->NumberOfTry, 1);
  EXPECT_EQ(server.requests, 1);

  // The user coming back from another window starts a new search.
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 120000));
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg, 120000));
  // Returning from another window with no question in between starts a new fetch and resets the
  // count.
  EXPECT_NE(dlg->PendingFetch(), nullptr);
  EXPECT_EQ(dlg->NumberOfTry, 0);
  WaitForFetch();
  EXPECT_EQ(server.requests, 2);
  // Ends the second search.
  dlg->DoAbort();
}

}  // namespace
