// The labelled numeric control: its children, the layout arithmetic, the arrows, the
// frame on the holding window and the layout events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <cmath>
#include <limits>

#include "numfields/ContainerNumEdit.h"
#include "platform/MsgBox.h"
#include "state_wait.h"

namespace {

// ---------------------------------------------------------------------------------------
// Layout arithmetic, with the design sizes (field 90, arrows 13 x 23, gap 5).
struct LayoutCase {
  int32_t layout, alignment, title, unit;
  int32_t width, height, titleLeft, fieldLeft, arrowsLeft, unitLeft;
};

// Each row is one LayoutCase. Tracing the first row: layout 1 with a 100 px title puts the field
// at 5 + 100 + 5 = 110. The arrows go at 110 + 90 + 5 = 205 and the unit at 205 + 13 + 5 = 223,
// all on one 29 px row.
class NumEditLayout : public ::testing::TestWithParam<LayoutCase> {};

// The field width is never set in the input, yet it must come back as 90 from the layout.
TEST_P(NumEditLayout, PlacesChildrenAndSizesTheControl) {
  const LayoutCase& c = GetParam();
  NumEditGeometry g;
  g.layout = c.layout;
  g.textAlignment = c.alignment;
  g.titleWidth = c.title;
  g.unitWidth = c.unit;
  // A centred layout-0 example: the row is 90 + 5 + 13 + 5 + 30 = 143, plus 5 on each side, giving
  // width 153. The title then sits at (153 - 60) / 2 = 46.
  const NumEditGeometry r = ComputeNumEditLayout(g);
  EXPECT_EQ(r.width, c.width);
  EXPECT_EQ(r.height, c.height);
  EXPECT_EQ(r.titleLeft, c.titleLeft);
  EXPECT_EQ(r.fieldLeft, c.fieldLeft);
  EXPECT_EQ(r.arrowsLeft, c.arrowsLeft);
  EXPECT_EQ(r.unitLeft, c.unitLeft);
  EXPECT_EQ(r.fieldWidth, 90);
  // A second run changes nothing.
  EXPECT_EQ(ComputeNumEditLayout(r), r);
}

// Design lefts when a layout leaves them alone: title 3, field 29, arrows 124, unit 142.
INSTANTIATE_TEST_SUITE_P(
    Table, NumEditLayout,
    ::testing::Values(
        LayoutCase{1, 0, 100, 0, 223, 29, 5, 110, 205, 223},
        LayoutCase{1, 2, 100, 40, 268, 29, 5, 110, 205, 223},
        LayoutCase{1, 1, 0, 0, 118, 29, 5, 0, 95, 113},
        LayoutCase{0, 0, 150, 30, 160, 52, 5, 5, 100, 118},
        LayoutCase{0, 2, 150, 30, 160, 52, 5, 12, 107, 125},
        LayoutCase{0, 2, 60, 0, 118, 52, 53, 5, 100, 118},
        // Title wider than the row: the width follows the title.
        LayoutCase{0, 0, 300, 30, 310, 52, 5, 5, 100, 118},
        // Centred, odd difference: (161 - 108) / 2 = 26.5 becomes 26 (toward zero).
        LayoutCase{0, 1, 151, 0, 161, 52, 5, 26, 121, 139},
        LayoutCase{0, 1, 60, 30, 153, 52, 46, 5, 100, 118},
        // Alignment code 3: size set, no left changed.
        LayoutCase{0, 3, 60, 30, 153, 52, 3, 29, 124, 142},
        // Layout 2: only the field's width; the control keeps its design size.
        LayoutCase{2, 0, 60, 30, 280, 55, 3, 29, 124, 142}));

// Layout 1 moves every child to the title's top, 3. Layout 0 leaves them at the design top, 26,
// under the title.
TEST(NumEditLayout, OneRowSharesTheTitleTop) {
  NumEditGeometry g;
  g.layout = 1;
  g.titleWidth = 40;
  const NumEditGeometry r = ComputeNumEditLayout(g);
  EXPECT_EQ(r.fieldTop, 3);
  EXPECT_EQ(r.arrowsTop, 3);
  EXPECT_EQ(r.unitTop, 3);
  // A copy, so that only the layout code differs between the two runs.
  NumEditGeometry two = g;
  two.layout = 0;
  const NumEditGeometry r0 = ComputeNumEditLayout(two);
  EXPECT_EQ(r0.fieldTop, 26);   // layout 0 changes no top
  EXPECT_EQ(r0.unitTop, 26);
}

// ---------------------------------------------------------------------------------------
TEST(ContainerNumEdit, ChildrenHaveTheirDesignAndTabOrder) {
  QWidget window;
  ContainerNumEdit c(&window);
  // This is the design size before any Resize; the children keep the design lefts listed above the
  // table.
  EXPECT_EQ(c.size(), QSize(280, 55));
  EXPECT_EQ(c.EF->geometry(), QRect(29, 26, 90, 22));
  EXPECT_EQ(c.UpDownArrows1->geometry(), QRect(124, 26, 13, 23));
  EXPECT_EQ(c.CTTitle->geometry(), QRect(3, 3, 277, 20));
  EXPECT_EQ(c.CTUnit->geometry(), QRect(142, 26, 93, 20));
  EXPECT_EQ(c.CTTitle->text(), QStringLiteral("Titre"));
  EXPECT_EQ(c.CTTitle->TextAlign(), 1);
  EXPECT_EQ(c.CTUnit->text(), QStringLiteral("Units"));
  EXPECT_EQ(c.CTUnit->TextAlign(), 0);
  EXPECT_EQ(c.EF->objectName(), QStringLiteral("EF"));
  EXPECT_EQ(c.UpDownArrows1->objectName(), QStringLiteral("UpDownArrows1"));
  // Before InitField the field does not report that it can change; InitField is what turns
  // CanChange on.
  EXPECT_FALSE(c.EF->CanChange);
  EXPECT_EQ(c.TextFieldWidth, 90);
  EXPECT_EQ(c.Layout, 0);
  EXPECT_FALSE(c.PaintRect);
  // The container itself takes no focus, so the focus lands on the field.
  EXPECT_EQ(c.focusPolicy(), Qt::NoFocus);
  // The arrows follow the field in the focus chain, but with NoFocus, Tab passes over them.
  EXPECT_EQ(c.EF->nextInFocusChain(), c.UpDownArrows1);
  // The arrows take no keyboard focus, neither by a click nor by Tab.
  EXPECT_EQ(c.UpDownArrows1->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(c.EF->focusPolicy(), Qt::StrongFocus);
}

TEST(ContainerNumEdit, ResizeMeasuresLabelsAndRunsTheLayout) {
  QWidget window;
  ContainerNumEdit c(&window);
  c.CTTitle->setText(QStringLiteral("Steps per period"));
  c.CTUnit->setText(QString());
  c.TextAlignment = 2;
  c.Layout = 1;
  // Resize measures both labels and sizes them to their text. It copies TextAlignment to both
  // labels, then lays out with the layout code.
  c.Resize();
  const int32_t t = ContainerNumEdit::MeasureLabel(c.CTTitle);
  ASSERT_GT(t, 0);
  EXPECT_EQ(c.CTTitle->width(), t);
  // An empty unit label measures 0.
  EXPECT_EQ(c.CTUnit->width(), 0);
  EXPECT_EQ(c.CTTitle->TextAlign(), 2);
  EXPECT_EQ(c.CTUnit->TextAlign(), 2);
  // Layout 1 width is the title plus field 90 and arrows 13; the remaining 20 is the gaps and
  // margins around them.
  EXPECT_EQ(c.width(), t + 90 + 13 + 20);
  EXPECT_EQ(c.height(), 29);
  // The field sits after the left margin 5, the title and a gap of 5. The arrows are 95 further on
  // (field 90 + gap 5).
  EXPECT_EQ(c.EF->pos(), QPoint(5 + t + 5, 3));
  EXPECT_EQ(c.UpDownArrows1->pos(), QPoint(5 + t + 5 + 95, 3));
  // A title with trailing blanks is measured with them.
  c.CTTitle->setText(QStringLiteral("f    "));
  c.Resize();
  // The comparison label is parented to the window, which deletes it.
  EXPECT_GT(c.CTTitle->width(), ContainerNumEdit::MeasureLabel(new QLabel(QStringLiteral("f"), &window)));
  // Run again with nothing changed: the same geometry.
  const QRect before = c.geometry(), field = c.EF->geometry(), title = c.CTTitle->geometry();
  c.Resize();
  EXPECT_EQ(c.geometry(), before);
  EXPECT_EQ(c.EF->geometry(), field);
  EXPECT_EQ(c.CTTitle->geometry(), title);
}

// A control laid out with a short title, whose title then grows: only the next layout
// widens it.
class Relayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // The control is laid out once with a one-letter title, so its width is small.
    c.Layout = 1;
    c.CTUnit->setText(QString());
    c.CTTitle->setText(QStringLiteral("A"));
    c.Resize();
    narrow = c.width();
    c.CTTitle->setText(QStringLiteral("A much longer title"));
    // Changing the label text alone does not resize the control.
    ASSERT_EQ(c.width(), narrow);   // nothing until the next layout
  }
  QWidget window;
  ContainerNumEdit c{&window};
  int narrow = 0;
};

TEST_F(Relayout, ActivationOfTheWindowLaysOutAgain) {
  // The activation goes to the holding window, not to the control, so the control must react to
  // its parent window's events.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&window, &activate);
  EXPECT_GT(c.width(), narrow);
}

TEST_F(Relayout, RestoringTheWindowLaysOutAgain) {
  window.setWindowState(Qt::WindowMinimized);
  // The event carries the old state, minimized, while the window is already back to no state; the
  // control sees a restore.
  QWindowStateChangeEvent restore(Qt::WindowMinimized);
  window.setWindowState(Qt::WindowNoState);
  QApplication::sendEvent(&window, &restore);
  EXPECT_GT(c.width(), narrow);
}

// ---------------------------------------------------------------------------------------
class Arrows : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(300, 100);
    c = new ContainerNumEdit(&window);
    c->Layout = 1;
    c->CTUnit->setText(QString());
    c->CTTitle->setText(QStringLiteral("Value"));
    EditNum* f = c->EF;
    // 9.993 is less than one step (0.01) below the maximum 10, so one Up overshoots to 10.003.
    f->Value = 9.993;
    f->Pas = 0.01;
    f->HasMinimum = true;
    f->MinValue = 0;
    f->HasMaximum = true;
    f->MaxValue = 10;
    f->SilentMode = true;
    // With "###.00" the minimum 0 is written ".00", as the warning text in a later test shows.
    f->formatStr = QStringLiteral("###.00");
    // EditID is what ValueChange reports as its first argument.
    f->EditID = 7;
    f->InitField();
    c->Resize();
    window.show();
    window.activateWindow();
    // The focus checks below depend on the window being active.
    ASSERT_TRUE(WaitActive(&window));
  }
  // (6, 4) lies in the upper half of the 13 x 23 arrows and (6, 19) in the lower half, choosing Up
  // and Down.
  void ClickUp() { QTest::mouseClick(c->UpDownArrows1, Qt::LeftButton, {}, QPoint(6, 4)); }
  void ClickDown() { QTest::mouseClick(c->UpDownArrows1, Qt::LeftButton, {}, QPoint(6, 19)); }
  QWidget window;
  ContainerNumEdit* c = nullptr;
};

TEST_F(Arrows, UpClampsToMaximumAndReportsOnce) {
  QSignalSpy reports(c, &ContainerNumEdit::ValueChange);
  ClickUp();
  // 9.993 + 0.01 = 10.003 exceeds the maximum, so the value is clamped to 10 and written through
  // the format.
  EXPECT_EQ(c->EF->text(), QStringLiteral("10.00"));
  EXPECT_EQ(c->EF->Value, 10.0);
  ASSERT_EQ(reports.count(), 1);
  EXPECT_EQ(reports.at(0).at(0).toInt(), 7);
  EXPECT_TRUE(c->EF->hasFocus());   // the click moved the focus to the field
  // At the maximum: only the focus, no change, no report.
  ClickUp();
  EXPECT_EQ(c->EF->text(), QStringLiteral("10.00"));
  EXPECT_EQ(reports.count(), 1);
}

TEST_F(Arrows, DownStepsAndStopsAtMinimum) {
  // The value is two steps above the minimum, 0.02 → 0.01 → 0, so the third click has nothing left
  // to do.
  c->EF->Value = 0.02;
  c->EF->InitField();
  QSignalSpy reports(c, &ContainerNumEdit::ValueChange);
  ClickDown();
  EXPECT_EQ(c->EF->text(), c->EF->myFormat(0.01));
  // DOUBLE_EQ tolerates rounding in the subtraction of 0.01.
  EXPECT_DOUBLE_EQ(c->EF->Value, 0.01);
  ClickDown();
  EXPECT_EQ(c->EF->Value, 0.0);
  ClickDown();   // at the minimum: nothing more
  EXPECT_EQ(c->EF->Value, 0.0);
  // Only the two moves report; the click at the minimum does not.
  EXPECT_EQ(reports.count(), 2);
}

TEST_F(Arrows, StepTooSmallToShowChangesNoText) {
  // The rewritten text is identical: no validation, no report.
  c->EF->Value = 5;
  c->EF->Pas = 0.001;
  // 5 + 0.001 = 5.001, which "###.00" writes as "5.00", the text already shown.
  c->EF->InitField();
  QSignalSpy reports(c, &ContainerNumEdit::ValueChange);
  ClickUp();
  EXPECT_EQ(c->EF->text(), c->EF->myFormat(5));
  EXPECT_EQ(reports.count(), 0);
}

TEST_F(Arrows, UnboundedFieldKeepsStepping) {
  c->EF->HasMaximum = false;
  c->EF->HasMinimum = false;
  c->EF->Value = 0;
  c->EF->Pas = 1;
  c->EF->InitField();
  // With both flags off there is no clamp: 0 + 15 × 1 = 15, then 15 − 20 = −5.
  for (int i = 0; i < 15; ++i) ClickUp();
  EXPECT_EQ(c->EF->Value, 15.0);
  for (int i = 0; i < 20; ++i) ClickDown();
  EXPECT_EQ(c->EF->Value, -5.0);
}

TEST_F(Arrows, NanValueIsNeverStepped) {
  // Only the value becomes NaN, and the text keeps the earlier formatted value. Neither arrow may
  // step it or report.
  c->EF->Value = std::numeric_limits<double>::quiet_NaN();
  QSignalSpy reports(c, &ContainerNumEdit::ValueChange);
  ClickUp();
  ClickDown();
  EXPECT_TRUE(std::isnan(c->EF->Value));
  EXPECT_EQ(reports.count(), 0);
}

// An arrow steps from what the field shows: an edited text is committed first, and one
// that has to be corrected is corrected and told, without a step.
TEST_F(Arrows, EditedTextIsCommittedBeforeTheStep) {
  // Records every warning box and answers each with OK instead of waiting for a person.
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  EditNum* f = c->EF;
  // Warnings are turned on, so corrections and refusals show boxes.
  f->SilentMode = false;
  f->setFocus();
  // Ctrl+A selects all, so the typed keys replace the text.
  QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f, QStringLiteral("4.5"));
  // The typed 4.5 is committed first, then stepped once: 4.51.
  ClickUp();
  EXPECT_EQ(f->text(), QStringLiteral("4.51"));
  EXPECT_DOUBLE_EQ(f->Value, 4.51);
  QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f, QStringLiteral("-3"));
  // −3 is below the minimum 0, so it is corrected to 0 with a warning, and no step follows.
  ClickDown();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("This value should be greater than .00."));
  EXPECT_EQ(f->text(), f->myFormat(0));
  EXPECT_EQ(f->Value, 0.0);
  // After a correction the whole text is selected, so the next keys replace it.
  EXPECT_EQ(f->selectedText(), f->text());
  QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f, QStringLiteral("."));
  // A lone point is no number; it is refused with a second box.
  ClickUp();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(f->Value, 0.0);   // refused: the previous value stays, no step
  EXPECT_EQ(f->text(), f->myFormat(0));
}

TEST_F(Arrows, UpAndDownKeysInTheFieldStepLikeTheArrows) {
  c->EF->Value = 5;
  c->EF->InitField();
  c->EF->setFocus();
  QSignalSpy reports(c, &ContainerNumEdit::ValueChange);
  // Up in the field adds one step: 5 → 5.01. Two Downs then give 4.99; three changes make three
  // reports.
  QTest::keyClick(c->EF, Qt::Key_Up);
  EXPECT_EQ(c->EF->text(), QStringLiteral("5.01"));
  QTest::keyClick(c->EF, Qt::Key_Down);
  QTest::keyClick(c->EF, Qt::Key_Down);
  EXPECT_EQ(c->EF->text(), QStringLiteral("4.99"));
  EXPECT_DOUBLE_EQ(c->EF->Value, 4.99);
  EXPECT_EQ(reports.count(), 3);
  // A typed text is committed first, as by a click on an arrow.
  QTest::keyClick(c->EF, Qt::Key_A, Qt::ControlModifier);
  // With a decimal comma, "2,5" commits as 2.5. Up then gives 2.51, written with a point by the
  // format.
  QTest::keyClicks(c->EF, QStringLiteral("2,5"));
  QTest::keyClick(c->EF, Qt::Key_Up);
  EXPECT_EQ(c->EF->text(), QStringLiteral("2.51"));
  EXPECT_DOUBLE_EQ(c->EF->Value, 2.51);
  // Stepping by key leaves the focus in the field.
  EXPECT_TRUE(c->EF->hasFocus());
}

// ---------------------------------------------------------------------------------------
TEST(ContainerNumEdit, FrameIsDrawnOnTheHoldingWindowOnlyWhenAsked) {
  QWidget window;
  window.resize(400, 120);
  // A white window background makes any frame pixel stand out.
  window.setAutoFillBackground(true);
  QPalette pal = window.palette();
  pal.setColor(QPalette::Window, Qt::white);
  window.setPalette(pal);
  ContainerNumEdit c(&window);
  c.Layout = 1;
  c.CTTitle->setText(QStringLiteral("Title"));
  c.CTUnit->setText(QString());
  c.Resize();
  // The control is moved away from the corner, so pixels on every side of the frame lie inside the
  // window.
  c.move(30, 46);
  const QRect r = c.geometry();
  ASSERT_EQ(r.height(), 29);
  const QRgb grey = qRgb(0xAA, 0xAA, 0xAA), white = qRgb(255, 255, 255);

  // Without PaintRect, the window pixels at the control's corners stay white.
  QImage plain = window.grab().toImage();
  EXPECT_EQ(plain.pixel(r.left(), r.top()), white);
  EXPECT_EQ(plain.pixel(r.left(), r.bottom()), white);

  c.PaintRect = true;
  // The update marks the window for repainting, so the grab shows the frame.
  window.update();
  QImage framed = window.grab().toImage();
  // Turning the frame on neither moves nor resizes the control.
  EXPECT_EQ(c.geometry(), r);
  // QRect right() and bottom() are the last pixels inside the rectangle. These points are the
  // frame's outer pixels: the four corners plus one point on the left edge and one on the bottom
  // edge.
  const QPoint onFrame[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(),
                            QPoint(r.left(), r.center().y()), QPoint(r.center().x(), r.bottom())};
  for (const QPoint& p : onFrame) EXPECT_EQ(framed.pixel(p), grey) << p.x() << "," << p.y();
  // One pixel left, right and below the frame, and one just inside its corner, stay white, so the
  // frame is a one-pixel outline.
  const QPoint outside[] = {r.topLeft() - QPoint(1, 0), r.bottomRight() + QPoint(1, 0),
                            r.bottomLeft() + QPoint(0, 1), QPoint(r.left() + 1, r.top() + 1)};
  for (const QPoint& p : outside) EXPECT_EQ(framed.pixel(p), white) << p.x() << "," << p.y();
}

}  // namespace
