// The validating numeric field: what a typed or written text becomes, the warning boxes,
// InitField, Set and the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <limits>

#include "numfields/EditNum.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "state_wait.h"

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

struct CommitCase {
  const char* name;
  FieldSetup setup;
  const char* written;     // text standing in the field when it is committed
  const char* wantText;
  double wantValue;
  EditNum::Outcome outcome;
};

class EditNumCommit : public ::testing::TestWithParam<CommitCase> {};

// While the text is edited nothing is checked; the commit decides what it becomes.
TEST_P(EditNumCommit, TextBecomesWhatTheRulesSay) {
  const CommitCase& c = GetParam();
  EditNum f;
  Configure(f, c.setup);
  QSignalSpy changes(&f, &EditNum::ValueChange);
  f.setText(QString::fromUtf8(c.written));
  EXPECT_EQ(f.text(), QString::fromUtf8(c.written));   // kept as it stands until committed
  EXPECT_EQ(f.Value, c.setup.value);
  EXPECT_EQ(f.Commit(), c.outcome);
  EXPECT_EQ(f.text(), QString::fromUtf8(c.wantText));
  EXPECT_EQ(f.LastOkStr, f.text());
  EXPECT_DOUBLE_EQ(f.Value, c.wantValue);
  // What the field shows is what it holds: the text reads back as the value.
  double shown = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(f.Read(f.text(), &shown), EditNum::Reading::Number);
  EXPECT_DOUBLE_EQ(shown, f.Value);
  const bool accepted = c.outcome == EditNum::Outcome::Accepted || c.outcome == EditNum::Outcome::Corrected;
  EXPECT_EQ(changes.count(), accepted ? 1 : 0);
  // A second commit of the same text has nothing left to do.
  EXPECT_EQ(f.Commit(), EditNum::Outcome::Kept);
}

const FieldSetup kReal{};                                       // 1 .. 10, "##.00", 5
const FieldSetup kWhole{5, true, 1, true, 10, true, "##"};      // 1 .. 10, whole numbers
const FieldSetup kFree{5, false, 1, false, 10, false, "##.00"}; // no bounds in force
const FieldSetup kSigned{0.5, true, -10, true, 10, false, "+##.00"};

using O = EditNum::Outcome;

INSTANTIATE_TEST_SUITE_P(
    Rules, EditNumCommit,
    ::testing::Values(
        // Within the bounds the text stays as written, also with other decimals.
        CommitCase{"InRangeKeptAsTyped", kReal, "1.5", "1.5", 1.5, O::Accepted},
        CommitCase{"TrailingZeroStillAChange", kReal, "5.000", "5.000", 5.0, O::Accepted},
        CommitCase{"MinimumItselfAccepted", kReal, "1", "1", 1.0, O::Accepted},
        CommitCase{"MaximumItselfAccepted", kReal, "10", "10", 10.0, O::Accepted},
        CommitCase{"ExponentAccepted", kReal, "2.5e0", "2.5e0", 2.5, O::Accepted},
        CommitCase{"BlanksAroundAccepted", kReal, " 7 ", " 7 ", 7.0, O::Accepted},
        // Beyond a bound: that bound, through the format.
        CommitCase{"BelowMinimumToMinimum", kReal, "0.5", "1.00", 1.0, O::Corrected},
        CommitCase{"OneStepBelowMinimum", kReal, "0.99", "1.00", 1.0, O::Corrected},
        CommitCase{"MinusWhereMinimumIsPositive", kReal, "-5", "1.00", 1.0, O::Corrected},
        CommitCase{"AboveMaximumToMaximum", kReal, "12", "10.00", 10.0, O::Corrected},
        CommitCase{"OneStepAboveMaximum", kReal, "10.01", "10.00", 10.0, O::Corrected},
        CommitCase{"HugeButFiniteToMaximum", kReal, "1e300", "10.00", 10.0, O::Corrected},
        // Not numbers: the last accepted text comes back.
        CommitCase{"LettersRefused", kReal, "abc", "5.00", 5.0, O::Refused},
        CommitCase{"NanRefused", kReal, "nan", "5.00", 5.0, O::Refused},
        CommitCase{"InfRefused", kReal, "inf", "5.00", 5.0, O::Refused},
        CommitCase{"HugeExponentRefused", kReal, "1e400", "5.00", 5.0, O::Refused},
        CommitCase{"BlanksRefused", kReal, "   ", "5.00", 5.0, O::Refused},
        CommitCase{"EmptyRefused", kReal, "", "5.00", 5.0, O::Refused},
        CommitCase{"LoneSignRefused", kReal, "-", "5.00", 5.0, O::Refused},
        CommitCase{"LonePointRefused", kReal, ".", "5.00", 5.0, O::Refused},
        CommitCase{"UnfinishedExponentRefused", kReal, "2e", "5.00", 5.0, O::Refused},
        // The texts the owners' own patterns write are numbers.
        CommitCase{"LeadingPointAccepted", kFree, ".50", ".50", 0.5, O::Accepted},
        CommitCase{"SignedZeroAccepted", kFree, "+.00", "+.00", 0.0, O::Accepted},
        CommitCase{"NegativeFractionAccepted", kSigned, "-.10", "-.10", -0.1, O::Accepted},
        // A decimal comma is a decimal mark like the point; the text stays as typed.
        CommitCase{"CommaAccepted", kSigned, "0,5", "0,5", 0.5, O::Accepted},
        CommitCase{"NegativeCommaAccepted", kSigned, "-2,5", "-2,5", -2.5, O::Accepted},
        CommitCase{"LeadingCommaAccepted", kSigned, ",5", ",5", 0.5, O::Accepted},
        CommitCase{"TrailingCommaAccepted", kSigned, "5,", "5,", 5.0, O::Accepted},
        CommitCase{"CommaWithExponentAccepted", kSigned, "1,5e-1", "1,5e-1", 0.15, O::Accepted},
        CommitCase{"CommaAboveMaximum", kSigned, "12,5", "+10.00", 10.0, O::Corrected},
        // Texts that write no number, whatever mark they use.
        CommitCase{"TwoPointsRefused", kSigned, "1.3.7", "+.50", 0.5, O::Refused},
        CommitCase{"DoublePointRefused", kSigned, "1..5", "+.50", 0.5, O::Refused},
        CommitCase{"TwoCommasRefused", kSigned, "1,2,3", "+.50", 0.5, O::Refused},
        CommitCase{"CommaAndPointRefused", kSigned, "1,000.5", "+.50", 0.5, O::Refused},
        CommitCase{"InnerBlankRefused", kSigned, "1 000", "+.50", 0.5, O::Refused},
        CommitCase{"TwoSignsRefused", kSigned, "--1", "+.50", 0.5, O::Refused},
        CommitCase{"MixedSignsRefused", kSigned, "+-1", "+.50", 0.5, O::Refused},
        CommitCase{"InnerMinusRefused", kSigned, "1-2", "+.50", 0.5, O::Refused},
        CommitCase{"CommaInExponentRefused", kSigned, "1e1,5", "+.50", 0.5, O::Refused},
        // Whole-number fields refuse any decimal mark, even for a whole value; an exponent
        // is taken when it writes a whole number, which the field then shows.
        CommitCase{"WholeAccepted", kWhole, "7", "7", 7.0, O::Accepted},
        CommitCase{"WholeRefusesPoint", kWhole, "7.0", "5", 5.0, O::Refused},
        CommitCase{"WholeRefusesComma", kWhole, "7,0", "5", 5.0, O::Refused},
        CommitCase{"WholeRefusesDecimalComma", kWhole, "3,5", "5", 5.0, O::Refused},
        CommitCase{"WholeRefusesTrailingComma", kWhole, "5,", "5", 5.0, O::Refused},
        CommitCase{"WholeTakesExponent", kWhole, "1e1", "10", 10.0, O::Accepted},
        CommitCase{"WholeTakesCapitalExponent", kWhole, "2E0", "2", 2.0, O::Accepted},
        CommitCase{"WholeRefusesFractionByExponent", kWhole, "25e-1", "5", 5.0, O::Refused},
        CommitCase{"WholeExponentAboveMaximum", kWhole, "2E1", "10", 10.0, O::Corrected},
        CommitCase{"WholeRefusesTwoCommas", kWhole, "1,2,3", "5", 5.0, O::Refused},
        CommitCase{"WholeAboveMaximum", kWhole, "99", "10", 10.0, O::Corrected},
        CommitCase{"WholeBelowMinimum", kWhole, "0", "1", 1.0, O::Corrected},
        // Bounds whose flags are off do nothing.
        CommitCase{"NoBoundsBelow", kFree, "-500", "-500", -500.0, O::Accepted},
        CommitCase{"NoBoundsAbove", kFree, "500", "500", 500.0, O::Accepted}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditNum, WholeNumberFieldShowsTheIntegerItHolds) {
  // Beyond what a 32-bit integer holds, the field shows and takes the limit.
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  EditNum f;
  Configure(f, FieldSetup{5, false, 0, false, 0, true, "##"});
  f.SilentMode = false;
  f.setText(QStringLiteral("99999999999"));
  EXPECT_EQ(f.Commit(), EditNum::Outcome::Corrected);
  EXPECT_EQ(f.Value, 2147483647.0);
  EXPECT_EQ(f.text(), QStringLiteral("2147483647"));
  f.setText(QStringLiteral("-99999999999"));
  EXPECT_EQ(f.Commit(), EditNum::Outcome::Corrected);
  EXPECT_EQ(f.Value, -2147483648.0);
  EXPECT_EQ(f.text(), QStringLiteral("-2147483648"));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("This value should be less than 2147483647."));
}

TEST(EditNum, UnchangedTextCommitsNothing) {
  EditNum f;
  Configure(f, kReal);
  QSignalSpy changes(&f, &EditNum::ValueChange);
  f.setText(f.text());
  f.SetText(f.text());
  EXPECT_EQ(f.Commit(), EditNum::Outcome::Kept);
  EXPECT_EQ(changes.count(), 0);
}

TEST(EditNum, UnsettledLastTextDoesNotLoop) {
  // A last accepted text that is itself refused: once it is back there is nothing more
  // to commit.
  EditNum f;
  Configure(f, kReal);
  f.LastOkStr = QStringLiteral("bad");
  QSignalSpy changes(&f, &EditNum::ValueChange);
  f.setText(QStringLiteral("x"));
  EXPECT_EQ(f.Commit(), EditNum::Outcome::Refused);
  EXPECT_EQ(f.text(), QStringLiteral("bad"));
  EXPECT_EQ(f.Commit(), EditNum::Outcome::Kept);
  EXPECT_EQ(changes.count(), 0);
}

TEST(EditNum, NothingHappensBeforeInitField) {
  EditNum f;
  f.HasMaximum = true;
  f.MaxValue = 1;
  f.formatStr = QStringLiteral("##");
  QSignalSpy changes(&f, &EditNum::ValueChange);
  f.setText(QStringLiteral("abc"));
  EXPECT_TRUE(f.TakesTypedText(QStringLiteral("abc")));
  EXPECT_EQ(f.Commit(), EditNum::Outcome::Kept);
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
  // Left alone, the field keeps the value it was given.
  EXPECT_EQ(f.Commit(), EditNum::Outcome::Kept);
  EXPECT_EQ(f.Value, 3.14159265);
  f.Value = 20;
  f.InitField();
  EXPECT_EQ(f.text(), QStringLiteral("20.00"));
  EXPECT_EQ(f.Commit(), EditNum::Outcome::Kept);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(f.CanChange);
}

// What a text being edited may hold: every character that numbers are written with, in
// any order, also where it makes no number yet; never a letter that no number holds.
TEST(EditNum, TextsTakenWhileEditing) {
  EditNum real, whole;
  Configure(real, kReal);
  Configure(whole, kWhole);
  for (const EditNum* f : {&real, &whole}) {
    SCOPED_TRACE(f->OnlyInteger ? "whole" : "real");
    for (const char* s : {"", "-", "+", ".", ",", "0,5", ",5", "5,", "1e", "1e-", "2.5E+3", " 7", "7 ", "1..2",
                          "1.3.7", "1,2,3", "1 000", "--1", "+-1", "1-2", "7.0", "\t3"})
      EXPECT_TRUE(f->TakesTypedText(QString::fromLatin1(s))) << s;
    for (const char* s : {"a", "1a", "nan", "inf", "0x10", "12 apples", "1_000", "5%", "1/2"})
      EXPECT_FALSE(f->TakesTypedText(QString::fromLatin1(s))) << s;
    EXPECT_FALSE(f->TakesTypedText(QString::fromUtf8("\xd9\xa3")));   // a digit, but not one of ours
  }
}

// The reading of a committed text: the value meant, or why there is none.
TEST(EditNum, ReadingTellsANumberAWholeNumberAndNoNumberApart) {
  EditNum real, whole;
  Configure(real, kReal);
  Configure(whole, kWhole);
  using R = EditNum::Reading;
  struct { const char* text; R real; double value; R whole; } rows[] = {
      {"0,5", R::Number, 0.5, R::NotWhole},   {"-2,5", R::Number, -2.5, R::NotWhole},
      {"1e3", R::Number, 1000, R::Number},    {"2E1", R::Number, 20, R::Number},
      {"1e-1", R::Number, 0.1, R::NotWhole},  {"50,5", R::Number, 50.5, R::NotWhole},
      {"7.0", R::Number, 7, R::NotWhole},     {" 12 ", R::Number, 12, R::Number},
      {"1.3.7", R::NotANumber, 0, R::NotANumber}, {"1,2,3", R::NotANumber, 0, R::NotANumber},
      {"1 000", R::NotANumber, 0, R::NotANumber}, {"+-1", R::NotANumber, 0, R::NotANumber},
      {",", R::NotANumber, 0, R::NotANumber},     {"e", R::NotANumber, 0, R::NotANumber},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    double v = -99;
    EXPECT_EQ(real.Read(QString::fromLatin1(r.text), &v), r.real);
    if (r.real == R::Number) {
      EXPECT_DOUBLE_EQ(v, r.value);
    }
    EXPECT_EQ(whole.Read(QString::fromLatin1(r.text)), r.whole);
    EXPECT_EQ(real.IsANumber(QString::fromLatin1(r.text)), r.real == R::Number);
  }
}

struct BoxCase {
  int32_t langage;
  FieldSetup setup;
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
  Configure(f, c.setup);
  f.SilentMode = false;
  f.setText(QString::fromUtf8(c.written));
  EXPECT_TRUE(boxes.shown.empty());   // nothing is said while the text is edited
  f.Commit();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.text));
  EXPECT_EQ(boxes.shown[0].code, 48);
  EXPECT_EQ(boxes.shown[0].title, QString::fromUtf8(c.title));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, EditNumBox,
    ::testing::Values(
        BoxCase{0, kReal, "0.5", "This value should be greater than 1.00.", "Warning!"},
        BoxCase{0, kReal, "11", "This value should be less than 10.00.", "Warning!"},
        BoxCase{0, kReal, "", "Please enter a number.", "Warning!"},
        BoxCase{0, kWhole, "2.5", "Please enter a whole number.", "Warning!"},
        BoxCase{0, kWhole, "50,5", "Please enter a whole number.", "Warning!"},
        BoxCase{0, kReal, "1.3.7", "Please enter a number.", "Warning!"},
        BoxCase{1, kReal, "0.5", "Cette valeur doit être supérieure à 1.00.", "Attention!"},
        BoxCase{1, kReal, "11", "Cette valeur doit être inférieure à 10.00.", "Attention!"},
        BoxCase{1, kReal, "1e400", "Veuillez entrer un nombre.", "Attention!"},
        BoxCase{1, kWhole, "3,5", "Veuillez entrer un nombre entier.", "Attention!"},
        BoxCase{1, kWhole, "1,2,3", "Veuillez entrer un nombre.", "Attention!"},
        // Another language leaves a new field's texts empty.
        BoxCase{7, kReal, "0.5", "1.00.", "!"}));

TEST(EditNum, LastAcceptedAboveMaximumStillGivesTheMinimum) {
  // The correction goes to the bound that was crossed, whatever was accepted before.
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  EditNum f;
  FieldSetup s = kReal;
  s.value = 20;
  Configure(f, s);
  f.SilentMode = false;
  f.setText(QStringLiteral("0"));
  EXPECT_EQ(f.Commit(), EditNum::Outcome::Corrected);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("This value should be greater")));
  EXPECT_EQ(f.text(), QStringLiteral("1.00"));
  EXPECT_EQ(f.Value, 1.0);
}

TEST(EditNum, SilentModeCorrectsWithoutBox) {
  platform::MsgBoxRecorder boxes;
  EditNum f;
  Configure(f, kReal);
  f.setText(QStringLiteral("0"));
  f.Commit();
  f.setText(QStringLiteral("50"));
  f.Commit();
  f.setText(QStringLiteral("x"));
  f.Commit();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(f.Value, 10.0);
  EXPECT_EQ(f.text(), QStringLiteral("10.00"));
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
    window.resize(200, 90);
    field = new EditNum(&window);
    field->setGeometry(10, 10, 120, 24);
    Configure(*field, kReal);
    other = new EditNum(&window);
    other->setGeometry(10, 40, 120, 24);
    Configure(*other, kReal);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(WaitActive(&window));
    field->setFocus();
  }
  // Select all, then type key by key, as a person replaces a value.
  void Retype(EditNum* f, const QString& keys) {
    f->setFocus();
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f, keys);
  }
  QWidget window;
  EditNum* field = nullptr;
  EditNum* other = nullptr;
};

TEST_F(EditNumTyping, ClickSelectsAllAndTypingReplaces) {
  other->setFocus();
  ASSERT_FALSE(field->hasFocus());
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 12));
  ASSERT_TRUE(field->hasFocus());
  EXPECT_EQ(field->selectedText(), field->text());
  QTest::keyClicks(field, QStringLiteral("7.5"));
  EXPECT_EQ(field->text(), QStringLiteral("7.5"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->Value, 7.5);
}

TEST_F(EditNumTyping, EveryStepOfATypedNumberIsKept) {
  // Each prefix of these stays in the field exactly as typed, then commits to the number.
  field->MinValue = 0.0;
  struct { const char* keys; double value; } cases[] = {
      {"0.5", 0.5}, {".5", 0.5}, {"1.25", 1.25}, {"-0", 0.0}, {"2e0", 2.0}, {"9.99", 9.99}, {"1e1", 10.0},
      {"0,5", 0.5}, {",5", 0.5},  {"1,25", 1.25}, {"5,", 5.0}, {"1,5E0", 1.5}};
  for (const auto& c : cases) {
    const QString keys = QString::fromLatin1(c.keys);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    for (qsizetype i = 0; i < keys.size(); ++i) {
      QTest::keyClick(field, keys[i].toLatin1());
      EXPECT_EQ(field->text(), keys.left(i + 1)) << c.keys;
    }
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(field->Value, c.value) << c.keys;
  }
}

TEST_F(EditNumTyping, RefusedKeyChangesNothing) {
  field->setCursorPosition(2);           // "5.|00"
  QTest::keyClicks(field, QStringLiteral("x%"));   // no number holds these
  EXPECT_EQ(field->text(), QStringLiteral("5.00"));
  EXPECT_EQ(field->cursorPosition(), 2);
  EXPECT_EQ(field->Value, 5.0);
  Retype(field, QStringLiteral("n1a,n5"));   // letters stay out, the decimal comma gets in
  EXPECT_EQ(field->text(), QStringLiteral("1,5"));
}

TEST_F(EditNumTyping, NoKeyOfANumberIsDropped) {
  // A second point is kept as typed: the commit refuses the text, it never turns into
  // another number.
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  field->SilentMode = false;
  field->setCursorPosition(2);           // "5.|00"
  QTest::keyClick(field, '.');
  EXPECT_EQ(field->text(), QStringLiteral("5..00"));
  QTest::keyClick(field, Qt::Key_Return);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Please enter a number."));
  EXPECT_EQ(field->text(), QStringLiteral("5.00"));
  EXPECT_EQ(field->Value, 5.0);
  // The whole text is selected: the next keys replace it.
  EXPECT_EQ(field->selectedText(), field->text());
  QTest::keyClick(field, '7');
  QTest::keyClick(field, ',');
  QTest::keyClick(field, '5');
  EXPECT_EQ(field->text(), QStringLiteral("7,5"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->Value, 7.5);
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(EditNumTyping, BackspaceToEmptyAndTypeAgain) {
  field->setCursorPosition(4);
  for (int i = 0; i < 4; ++i) QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(field->text(), QString());
  QTest::keyClicks(field, QStringLiteral("-.5"));
  EXPECT_EQ(field->text(), QStringLiteral("-.5"));
  EXPECT_EQ(field->Value, 5.0);   // nothing taken before the commit
}

TEST_F(EditNumTyping, ReturnCommitsAndCorrectionKeepsTheKey) {
  // A text that has to be corrected does not pass Return on: the window does not see it.
  int returnsSeen = 0;
  struct Counter : QObject {
    int* n;
    explicit Counter(int* c) : n(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) ++*n;
      return false;
    }
  } counter(&returnsSeen);
  window.installEventFilter(&counter);
  Retype(field, QStringLiteral("12"));
  EXPECT_EQ(field->text(), QStringLiteral("12"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->text(), QStringLiteral("10.00"));
  EXPECT_EQ(field->Value, 10.0);
  EXPECT_EQ(field->selectedText(), field->text());
  EXPECT_EQ(returnsSeen, 0);
  QTest::keyClick(field, Qt::Key_Return);   // now it stands: Return goes on
  EXPECT_EQ(returnsSeen, 1);
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(field->text(), QStringLiteral("10.0"));
}

TEST_F(EditNumTyping, PasteThroughTheClipboard) {
  QGuiApplication::clipboard()->setText(QStringLiteral("7.25"));
  field->selectAll();
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text(), QStringLiteral("7.25"));
  // A paste that cannot make a number is refused whole.
  QGuiApplication::clipboard()->setText(QStringLiteral("12 apples"));
  field->selectAll();
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text(), QStringLiteral("7.25"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->Value, 7.25);
  // A decimal comma pastes like the point.
  QGuiApplication::clipboard()->setText(QStringLiteral("2,5"));
  field->selectAll();
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text(), QStringLiteral("2,5"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->Value, 2.5);
  // A whole-number field takes a pasted fraction as it is and refuses it at the commit.
  field->OnlyInteger = true;
  field->formatStr = QStringLiteral("##");
  field->InitField();
  const QString before = field->text();
  const double valueBefore = field->Value;
  QGuiApplication::clipboard()->setText(QStringLiteral("999e-1"));
  field->selectAll();
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text(), QStringLiteral("999e-1"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->text(), before);
  EXPECT_EQ(field->Value, valueBefore);
}

TEST_F(EditNumTyping, LeavingTheFieldCommitsAndACorrectionBringsTheFocusBack) {
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  field->SilentMode = false;
  Retype(field, QStringLiteral("3.5"));
  QTest::keyClick(field, Qt::Key_Tab);
  QCoreApplication::processEvents();
  EXPECT_EQ(field->Value, 3.5);
  EXPECT_TRUE(other->hasFocus());
  EXPECT_TRUE(boxes.shown.empty());
  Retype(field, QStringLiteral("-1"));
  QTest::keyClick(field, Qt::Key_Tab);
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("This value should be greater than 1.00."));
  EXPECT_EQ(field->text(), QStringLiteral("1.00"));
  EXPECT_EQ(field->Value, 1.0);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(field->selectedText(), field->text());
  // Not a number: refused, the previous value stays.
  Retype(field, QStringLiteral("."));
  QTest::keyClick(field, Qt::Key_Tab);
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Please enter a number."));
  EXPECT_EQ(field->text(), QStringLiteral("1.00"));
  EXPECT_EQ(field->Value, 1.0);
  EXPECT_TRUE(field->hasFocus());
}

TEST_F(EditNumTyping, TabIntoFieldSelectsAll) {
  other->setFocus();
  QTest::keyClick(other, Qt::Key_Backtab);
  ASSERT_TRUE(field->hasFocus());
  EXPECT_EQ(field->selectedText(), QStringLiteral("5.00"));
}

}  // namespace
