// Message boxes: the recorder that answers them in tests, and the real boxes'
// buttons, icons and answers (checked without running them modally).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "platform/MsgBox.h"

using namespace platform;

namespace {

TEST(MsgBoxRecorder, RecordsAndAnswersInOrder) {
  MsgBoxRecorder rec;
  rec.Queue(kMsgYes);
  rec.Queue(kMsgCancel);
  EXPECT_EQ(MsgBox(QStringLiteral("Save?"), kMsgYesNoCancel, QStringLiteral("Warning !")), kMsgYes);
  EXPECT_EQ(MsgBox(QStringLiteral("Quit?"), kMsgYesNoCancel, QStringLiteral("Warning!")), kMsgCancel);
  ASSERT_EQ(rec.shown.size(), 2u);
  EXPECT_EQ(rec.shown[0].text, QStringLiteral("Save?"));
  EXPECT_EQ(rec.shown[0].code, kMsgYesNoCancel);
  EXPECT_EQ(rec.shown[1].title, QStringLiteral("Warning!"));
  EXPECT_TRUE(rec.unanswered.empty());
}

TEST(MsgBoxRecorder, TextOnlyFormAndDefaultAnswer) {
  MsgBoxRecorder rec;
  rec.AnswerAllWith(kMsgOk);
  EXPECT_EQ(MsgBox(QStringLiteral("Unable to find file x.pdf.\nTry to locate the file on the web.")), kMsgOk);
  EXPECT_EQ(MsgBox(QStringLiteral("again")), kMsgOk);
  ASSERT_EQ(rec.shown.size(), 2u);
  EXPECT_EQ(rec.shown[0].code, 0);
  EXPECT_TRUE(rec.shown[0].title.isEmpty());
  EXPECT_TRUE(rec.unanswered.empty());
}

TEST(MsgBoxRecorder, NestedRecordersTakeTurns) {
  MsgBoxRecorder outer;
  outer.AnswerAllWith(kMsgNo);
  {
    MsgBoxRecorder inner;
    inner.Queue(kMsgYes);
    EXPECT_EQ(MsgBox(QStringLiteral("a"), kMsgYesNoCancel, QString()), kMsgYes);
    EXPECT_EQ(inner.shown.size(), 1u);
  }
  EXPECT_EQ(MsgBox(QStringLiteral("b"), kMsgYesNoCancel, QString()), kMsgNo);
  EXPECT_EQ(outer.shown.size(), 1u);
}

// An unanswered message reaches the reporter, which fails the running test.
TEST(MsgBoxRecorder, UnansweredMessagesReachTheReporter) {
  QStringList reported;
  MsgBoxFailureReporter previous =
      SetMsgBoxFailureReporter([&](const QString& d) { reported << d; });
  {
    MsgBoxRecorder rec;
    EXPECT_EQ(MsgBox(QStringLiteral("Read error."), kMsgCaution, QStringLiteral("Warning !")), kMsgOk);
    EXPECT_EQ(MsgBox(QStringLiteral("Delete?"), kMsgYesNo, QString()), kMsgNo);
    EXPECT_EQ(rec.unanswered.size(), 2u);
    EXPECT_EQ(MsgBox(QStringLiteral("Save?"), kMsgYesNoCancel, QString()), kMsgCancel);
  }
  SetMsgBoxFailureReporter(previous);
  ASSERT_EQ(reported.size(), 3);
  EXPECT_TRUE(reported[0].contains(QStringLiteral("Read error.")));
  EXPECT_TRUE(reported[0].contains(QStringLiteral("48")));
  EXPECT_TRUE(previous) << "including <gtest/gtest.h> first installs the failing reporter";
}

TEST(MsgBoxRecorder, NoReporterAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        SetMsgBoxFailureReporter({});
        MsgBoxRecorder rec;
        MsgBox(QStringLiteral("nobody answers"));
      },
      "Unanswered message box");
}

TEST(MsgBox, DismissalAnswers) {
  EXPECT_EQ(DefaultAnswerFor(0), kMsgOk);
  EXPECT_EQ(DefaultAnswerFor(kMsgStop), kMsgOk);
  EXPECT_EQ(DefaultAnswerFor(kMsgCaution), kMsgOk);
  EXPECT_EQ(DefaultAnswerFor(kMsgYesNoCancel), kMsgCancel);
  EXPECT_EQ(DefaultAnswerFor(kMsgYesNo), kMsgNo);
  EXPECT_EQ(DefaultAnswerFor(kMsgNote), kMsgOk);
  EXPECT_EQ(DefaultAnswerFor(33), kMsgCancel);
}

struct BoxCase {
  int code;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton;
};

TEST(MsgBox, RealBoxesHaveTheCodesButtonsAndIcons) {
  const BoxCase cases[] = {
      {0, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok},
      {16, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok},
      {48, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
      {51, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes},
      {52, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
      {64, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok},
      {51 + 256, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No},
      {33, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok},
  };
  for (const BoxCase& c : cases) {
    auto box = MakeMessageBox({QStringLiteral("text"), c.code, QStringLiteral("Attention !")});
    EXPECT_EQ(box->text(), QStringLiteral("text"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Attention !"));
    EXPECT_EQ(box->icon(), c.icon) << c.code;
    EXPECT_EQ(box->standardButtons(), c.buttons) << c.code;
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(c.defaultButton)) << c.code;
  }
  auto plain = MakeMessageBox({QStringLiteral("only text"), 0, QString()});
  EXPECT_TRUE(plain->windowTitle().isEmpty());
}

TEST(MsgBox, RealBoxAnswers) {
  const struct { QMessageBox::StandardButton pressed; int answer; } clicks[] = {
      {QMessageBox::Yes, kMsgYes}, {QMessageBox::No, kMsgNo}, {QMessageBox::Cancel, kMsgCancel}};
  for (const auto& c : clicks) {
    auto box = MakeMessageBox({QStringLiteral("Save?"), kMsgYesNoCancel, QString()});
    box->button(c.pressed)->click();
    EXPECT_EQ(AnswerOf(*box, kMsgYesNoCancel), c.answer);
  }
  // Escape, the close button, or no choice at all: Cancel.
  auto esc = MakeMessageBox({QStringLiteral("Save?"), kMsgYesNoCancel, QString()});
  QTest::keyClick(esc.get(), Qt::Key_Escape);
  EXPECT_EQ(AnswerOf(*esc, kMsgYesNoCancel), kMsgCancel);
  auto closed = MakeMessageBox({QStringLiteral("Save?"), kMsgYesNoCancel, QString()});
  closed->show();
  closed->close();
  EXPECT_EQ(AnswerOf(*closed, kMsgYesNoCancel), kMsgCancel);
  auto none = MakeMessageBox({QStringLiteral("Save?"), kMsgYesNoCancel, QString()});
  EXPECT_EQ(AnswerOf(*none, kMsgYesNoCancel), kMsgCancel);
  auto ok = MakeMessageBox({QStringLiteral("Read error."), kMsgCaution, QString()});
  ok->button(QMessageBox::Ok)->click();
  EXPECT_EQ(AnswerOf(*ok, kMsgCaution), kMsgOk);
}

}  // namespace
