// Errors inside the program's own event handlers (buttons, mouse, keys, menu commands)
// end at the handler's edge: one message with a stop icon, and the window goes on
// working at the next event.
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "app/MainMenuBar.h"
#include "phasespace/PhaseSpaceFixture.h"
#include "platform/Guard.h"
#include "platform/Menu.h"

namespace {

class HandlerEdges : public PhaseSpaceTest {
 protected:
  void SetUp() override {
    PhaseSpaceTest::SetUp();
    boxes.AnswerAllWith(platform::kMsgOk);
    // Any modal dialog the handlers open: broken while `failing`, else cancelled.
    platform::hooks().showModal = [this](QDialog*) -> int {
      ++dialogs;
      if (failing) throw std::runtime_error("the dialog broke");
      return 0;
    };
  }
  bool failing = true;
  int dialogs = 0;
};

TEST_F(HandlerEdges, AreShownOnceAndTheWindowGoesOn) {
  mw->show();
  mw->resize(900, 700);
  FirstRun();
  boxes.shown.clear();
  platform::hooks().shiftKeyDown = []() -> bool { throw std::logic_error("no keyboard"); };
  const struct {
    const char* what;
    std::function<void()> provoke;
    QString text;
  } cases[] = {
      {"Parameters button", [&] { QTest::mouseClick(mw->PBParams, Qt::LeftButton); }, "the dialog broke"},
      {"Return key", [&] { QTest::keyClick(mw, Qt::Key_Return); }, "the dialog broke"},
      {"canvas press", [&] { QTest::mouseClick(mw->Cnvs, Qt::LeftButton, {}, QPoint(300, 200)); },
       "no keyboard"},
      {"menu command",
       [&] {
         _ApplicationAddMenuHandlers();
         App::Get()->MenuBar()->Find(QStringLiteral("AidePreferences"))->Action()->trigger();
       },
       "the dialog broke"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = boxes.shown.size();
    c.provoke();
    ASSERT_EQ(boxes.shown.size(), before + 1);
    EXPECT_EQ(boxes.shown.back().text, c.text);
    EXPECT_EQ(boxes.shown.back().code, platform::kMsgStop);
  }
  // The same button works at the next click.
  failing = false;
  const int before = dialogs;
  QTest::mouseClick(mw->PBParams, Qt::LeftButton);
  EXPECT_EQ(dialogs, before + 1);
  EXPECT_EQ(boxes.shown.size(), 4u);
}

// The helper returns the handler's own result, or the empty result after a message.
TEST(AtEdge, GivesTheResultOrReportsTheError) {
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  EXPECT_EQ(platform::AtEdge([] { return 7; }), 7);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(platform::AtEdge([]() -> int { throw std::out_of_range("OutOfBoundsException"); }), 0);
  EXPECT_FALSE(platform::AtEdge([]() -> bool { throw 3; }));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, "OutOfBoundsException");
  EXPECT_EQ(boxes.shown[1].text, "Unexpected error");
  EXPECT_EQ(boxes.shown[1].code, platform::kMsgStop);
}

}  // namespace
