// The validating numeric field: what a typed or written text becomes, the warning boxes,
// InitField, Set and the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <limits>

#include "numfields/EditNum.h"
#include "platform/MsgBox.h"

namespace {

struct FieldSetup {
  double value = 5.0;
  bool hasMin = true;
  double min = 1.0;
  bool hasMax = true;
  double max = 10.0;
  bool onlyInteger = false;
  const char* format = "##.00";
};

void Configure(EditNum& f, const FieldSetup& s) {
  f.Value = s.value;
  f.HasMinimum = s.hasMin;
  f.MinValue = s.min;
  f.HasMaximum = s.hasMax;
  f.MaxValue = s.max;
  f.OnlyInteger = s.onlyInteger;
  f.SilentMode = true;
  f.formatStr = QString::fromLatin1(s.format);
  f.InitField();
}

struct WriteCase {
  const char* name;
  FieldSetup setup;
  const char* written;     // text written into the field (validated like typing)
  const char* wantText;
  double wantValue;
  int wantValueChanges;
};

class EditNumWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(EditNumWrite, TextBecomesWhatTheRulesSay) {
  const WriteCase& c = GetParam();
  EditNum f;
  Configure(f, c.setup);
  QSignalSpy changes(&f, &EditNum::ValueChange);
  f.setText(QString::fromUtf8(c.written));
  EXPECT_EQ(f.text(), QString::fromUtf8(c.wantText));
  EXPECT_EQ(f.LastOkStr, f.text());
  if (std::isnan(c.wantValue)) EXPECT_TRUE(std::isnan(f.Value));
  else EXPECT_DOUBLE_EQ(f.Value, c.wantValue);
  EXPECT_EQ(changes.count(), c.wantValueChanges);
}

const FieldSetup kReal{};                                       // 1 .. 10, "##.00", 5
const FieldSetup kWhole{5, true, 1, true, 10, true, "##"};      // 1 .. 10, whole numbers
const FieldSetup kFree{5, false, 1, false, 10, false, "##.00"}; // no bounds in force
const FieldSetup kSigned{0.5, true, -10, true, 10, false, "+##.00"};

INSTANTIATE_TEST_SUITE_P(
    Rules, EditNumWrite,
    ::testing::Values(
        // Within the bounds the text stays as written, also with other decimals.
        WriteCase{"InRangeKeptAsTyped", kReal, "1.5", "1.5", 1.5, 1},
        WriteCase{"TrailingZeroStillAChange", kReal, "5.000", "5.000", 5.0, 1},
        WriteCase{"MinimumItselfAccepted", kReal, "1", "1", 1.0, 1},
        WriteCase{"MaximumItselfAccepted", kReal, "10", "10", 10.0, 1},
        // Below the minimum: the last accepted value comes back, not the minimum.
        WriteCase{"BelowMinimumReverts", kReal, "0.5", "5.00", 5.0, 2},
        // Above the maximum: the maximum, through the format.
        WriteCase{"AboveMaximumClamps", kReal, "12", "10.00", 10.0, 2},
        // Not numbers: the last accepted text comes back.
        WriteCase{"LettersRefused", kReal, "abc", "5.00", 5.0, 2},
        WriteCase{"NanRefused", kReal, "nan", "5.00", 5.0, 2},
        WriteCase{"InfRefused", kReal, "inf", "5.00", 5.0, 2},
        WriteCase{"HugeExponentRefused", kReal, "1e400", "5.00", 5.0, 2},
        WriteCase{"BlanksRefused", kReal, "   ", "5.00", 5.0, 2},
        WriteCase{"EmptyRefused", kReal, "", "5.00", 5.0, 2},
        // The texts the owners' own patterns write are numbers.
        WriteCase{"LeadingPointAccepted", kFree, ".50", ".50", 0.5, 1},
        WriteCase{"SignedZeroAccepted", kFree, "+.00", "+.00", 0.0, 1},
        WriteCase{"NegativeFractionAccepted", kSigned, "-.10", "-.10", -0.1, 1},
        // Whole-number fields refuse any decimal mark, even for a whole value.
        WriteCase{"WholeAccepted", kWhole, "7", "7", 7.0, 1},
        WriteCase{"WholeRefusesPoint", kWhole, "7.0", "5", 5.0, 2},
        WriteCase{"WholeRefusesComma", kWhole, "7,0", "5", 5.0, 2},
        WriteCase{"WholeAboveMaximum", kWhole, "99", "10", 10.0, 2},
        // Bounds whose flags are off do nothing.
        WriteCase{"NoBoundsBelow", kFree, "-500", "-500", -500.0, 1},
        WriteCase{"NoBoundsAbove", kFree, "500", "500", 500.0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditNum, WholeNumberFieldSaturatesHugeValues) {
  EditNum f;
  Configure(f, FieldSetup{5, false, 0, false, 0, true, "##"});
  f.setText(QStringLiteral("99999999999"));
  EXPECT_EQ(f.Value, 2147483647.0);
  EXPECT_EQ(f.text(), QStringLiteral("99999999999"));   // the conversion never rewrites the text
  f.setText(QStringLiteral("-99999999999"));
  EXPECT_EQ(f.Value, -2147483648.0);
}

TEST(EditNum, IdenticalWriteStartsNoValidation) {
  EditNum f;
  Configure(f, kReal);
  QSignalSpy changes(&f, &EditNum::ValueChange);
  f.setText(f.text());
  f.SetText(f.text());
  EXPECT_EQ(changes.count(), 0);
}

TEST(EditNum, UnsettledLastTextDoesNotLoop) {
  // A last accepted text that is itself refused: the restoring write is identical the
  // second time and starts nothing more.
  EditNum f;
  Configure(f, kReal);
  f.LastOkStr = QStringLiteral("bad");
  QSignalSpy changes(&f, &EditNum::ValueChange);
  f.setText(QStringLiteral("x"));
  EXPECT_EQ(f.text(), QStringLiteral("bad"));
  EXPECT_EQ(changes.count(), 2);
}

TEST(EditNum, NothingHappensBeforeInitField) {
  EditNum f;
  f.HasMaximum = true;
  f.MaxValue = 1;
  f.formatStr = QStringLiteral("##");
  QSignalSpy changes(&f, &EditNum::ValueChange);
  f.setText(QStringLiteral("abc"));
  EXPECT_EQ(f.text(), QStringLiteral("abc"));
  EXPECT_EQ(f.Value, 0.0);
  EXPECT_TRUE(f.LastOkStr.isEmpty());
  EXPECT_EQ(changes.count(), 0);
}

TEST(EditNum, InitFieldShowsValueOutsideBoundsWithoutBox) {
  platform::MsgBoxRecorder boxes;
  EditNum f;
  f.SilentMode = false;
  f.HasMaximum = true;
  f.MaxValue = 10;
  f.Value = 3.14159265;
  f.formatStr = QStringLiteral("####.00");
  f.InitField();
  EXPECT_EQ(f.text(), QStringLiteral("3.14"));
  EXPECT_EQ(f.Value, 3.14159265);   // not rounded to what it shows
  EXPECT_EQ(f.LastOkStr, QStringLiteral("3.14"));
  f.Value = 20;
  f.InitField();
  EXPECT_EQ(f.text(), QStringLiteral("20.00"));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(f.CanChange);
}

struct BoxCase {
  int32_t langage;
  const char* written;
  const char* text;
  const char* title;
};

class EditNumBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(EditNumBox, WarningHasItsTextCodeAndTitle) {
  const BoxCase& c = GetParam();
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  EditNum f;
  f.Langage = c.langage;
  Configure(f, kReal);
  f.SilentMode = false;
  f.setText(QString::fromUtf8(c.written));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.text));
  EXPECT_EQ(boxes.shown[0].code, 48);
  EXPECT_EQ(boxes.shown[0].title, QString::fromUtf8(c.title));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, EditNumBox,
    ::testing::Values(
        BoxCase{0, "0.5", "This value should be greater than 1.00.", "Warning!"},
        BoxCase{0, "11", "This value should be less than 10.00.", "Warning!"},
        BoxCase{1, "0.5", "Cette valeur doit être supérieure à 1.00.", "Attention!"},
        BoxCase{1, "11", "Cette valeur doit être inférieure à 10.00.", "Attention!"},
        // Another language leaves a new field's texts empty.
        BoxCase{7, "0.5", "1.00.", "!"}));

TEST(EditNum, LastAcceptedAboveMaximumGivesBothBoxesThenMaximum) {
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  EditNum f;
  FieldSetup s = kReal;
  s.value = 20;
  Configure(f, s);
  f.SilentMode = false;
  f.setText(QStringLiteral("0"));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("This value should be greater")));
  EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("This value should be less")));
  EXPECT_EQ(f.text(), QStringLiteral("10.00"));
  EXPECT_EQ(f.Value, 10.0);
}

TEST(EditNum, SilentModeCorrectsWithoutBox) {
  platform::MsgBoxRecorder boxes;
  EditNum f;
  Configure(f, kReal);
  f.setText(QStringLiteral("0"));
  f.setText(QStringLiteral("50"));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(f.Value, 10.0);
}

TEST(EditNum, SetClampsInclusivelyWithoutValidation) {
  EditNum f;
  FieldSetup s = kReal;
  s.min = 0.5;
  s.max = 9.5;
  Configure(f, s);
  const QString lastOk = f.LastOkStr;
  QSignalSpy changes(&f, &EditNum::ValueChange);
  f.Set(20.0);
  EXPECT_EQ(f.Value, 9.5);
  EXPECT_EQ(f.text(), QStringLiteral("9.50"));
  f.Set(0.25);
  EXPECT_EQ(f.Value, 0.5);
  // The whole-number form converts a bound that is not whole.
  f.Set(int32_t{20});
  EXPECT_EQ(f.Value, 9.0);
  EXPECT_EQ(f.text(), QStringLiteral("9.00"));
  f.Set(int32_t{0});
  EXPECT_EQ(f.Value, 0.0);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(f.LastOkStr, lastOk);
  EXPECT_TRUE(f.CanChange);
}

class EditNumTyping : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(200, 60);
    field = new EditNum(&window);
    field->setGeometry(10, 10, 120, 24);
    Configure(*field, kReal);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QWidget window;
  EditNum* field = nullptr;
};

TEST_F(EditNumTyping, ClickSelectsAllAndTypingReplaces) {
  auto* other = new EditNum(&window);
  other->setGeometry(10, 34, 120, 24);
  other->show();
  other->setFocus();
  ASSERT_FALSE(field->hasFocus());
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 12));
  ASSERT_TRUE(field->hasFocus());
  EXPECT_EQ(field->selectedText(), field->text());
  QTest::keyClicks(field, QStringLiteral("7.5"));
  EXPECT_EQ(field->text(), QStringLiteral("7.5"));
  EXPECT_EQ(field->Value, 7.5);
}

TEST_F(EditNumTyping, RefusedKeyKeepsTheCaret) {
  field->setFocus();
  field->setCursorPosition(2);           // "5.|00"
  QTest::keyClicks(field, QStringLiteral("x"));
  EXPECT_EQ(field->text(), QStringLiteral("5.00"));
  EXPECT_EQ(field->cursorPosition(), 3);  // where the caret stood after the key
  EXPECT_EQ(field->Value, 5.0);
}

TEST_F(EditNumTyping, TypingPastTheMaximumClamps) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("12"));
  EXPECT_EQ(field->text(), QStringLiteral("10.00"));
  EXPECT_EQ(field->Value, 10.0);
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClick(field, Qt::Key_Backspace);   // "10.0" is still within the bounds
  EXPECT_EQ(field->text(), QStringLiteral("10.0"));
}

TEST_F(EditNumTyping, TabIntoFieldSelectsAll) {
  auto* other = new EditNum(&window);
  other->setGeometry(10, 34, 120, 24);
  other->show();
  other->setFocus();
  QTest::keyClick(other, Qt::Key_Backtab);
  ASSERT_TRUE(field->hasFocus());
  EXPECT_EQ(field->selectedText(), QStringLiteral("5.00"));
}

}  // namespace
