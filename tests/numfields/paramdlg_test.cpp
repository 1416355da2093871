// The parameters dialog: its form, the layout of Init, the nine fields' set-up, the
// colour swatch, activation, keys and the Omega bound.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QTest>
#include <cmath>

#include "numfields/ParamDlg.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

namespace {

void EnglishTitles() {
  SabirTarvelo::STAskOmegaText = QStringLiteral("f    ");
  SabirTarvelo::STAskEpsilonText = QStringLiteral("Epsilon");
  SabirTarvelo::STAskPositionText = QStringLiteral("X at t = 0");
  SabirTarvelo::STAskVitesseText = QStringLiteral("dX/dt at t = 0");
  SabirTarvelo::STAskTmaxText = QStringLiteral("Final time");
  SabirTarvelo::StrPeriod = QStringLiteral("(Periods)");
  SabirTarvelo::STAskPasText = QStringLiteral("Steps per period");
  SabirTarvelo::STAskVmaxText = QStringLiteral("dX/dt max");
  SabirTarvelo::STAskVminText = QStringLiteral("dX/dt min");
  SabirTarvelo::STAskDotSizeText = QStringLiteral("Points size");
}

class ParamDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    EnglishTitles();
    delete ParamDlg::Get();   // a fresh dialog for every test
    d = ParamDlg::Get();
    d->Omega = 1.01;
    d->Epsilon = 0.1;
    d->NPas = 100;
    d->Position = 1.0;
    d->Vitesse = 0.0;
    d->TMax = 2000.0;
    d->VMax = 3.14159265;
    d->Vmin = -3.14159265;
    d->DotSize = 2;
    d->DotColor = QColor(255, 0, 0);
  }
  void TearDown() override {
    if (d) d->hide();
  }
  void ShowActive() {
    d->show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
  }
  QPointer<ParamDlg> d;
};

TEST_F(ParamDialog, FormHasItsSeventeenControls) {
  const char* names[] = {"ImgDuffing", "PBOk",     "PBCancel", "GBPhysic",  "COmega",    "CEpsilon",
                         "CPosition",  "CVitesse", "GBNumeric", "CPas",     "CTmax",     "GBGraphic",
                         "CVmax",      "CDotSize", "RectColor", "STDotColor", "CVMin"};
  for (const char* n : names)
    EXPECT_NE(d->findChild<QWidget*>(QString::fromLatin1(n), Qt::FindDirectChildrenOnly), nullptr) << n;
  EXPECT_EQ(d->width(), 320);
  EXPECT_FALSE(d->isVisible());
  EXPECT_TRUE(d->PBOk->isDefault());
  EXPECT_FALSE(d->PBCancel->isDefault());
  EXPECT_FALSE(d->PBCancel->autoDefault());
  EXPECT_EQ(d->PBOk->size(), QSize(80, 20));
  EXPECT_EQ(d->PBCancel->x(), 207);
  EXPECT_EQ(d->STDotColor->text(), QString::fromUtf8("Couleur des points"));
  EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(ParamDlg::Get(), d.data());
}

TEST_F(ParamDialog, InitStacksGroupsAndFields) {
  d->Init();
  struct { ContainerNumEdit* c; int top; QGroupBox* gb; } fields[] = {
      {d->COmega, 46, d->GBPhysic},   {d->CEpsilon, 80, d->GBPhysic}, {d->CPosition, 114, d->GBPhysic},
      {d->CVitesse, 148, d->GBPhysic}, {d->CTmax, 219, d->GBNumeric}, {d->CPas, 253, d->GBNumeric},
      {d->CVmax, 324, d->GBGraphic},  {d->CVMin, 358, d->GBGraphic}, {d->CDotSize, 392, d->GBGraphic}};
  for (const auto& f : fields) {
    EXPECT_EQ(f.c->y(), f.top) << f.c->objectName().toStdString();
    EXPECT_EQ(f.c->height(), 29);
    const int32_t centred = platform::ToInt32(30.0 + static_cast<double>(260 - f.c->width()) / 2.0);
    EXPECT_EQ(f.c->x(), centred) << f.c->objectName().toStdString();
  }
  EXPECT_EQ(d->GBPhysic->geometry(), QRect(30, 14, 260, 168));
  EXPECT_EQ(d->GBNumeric->geometry(), QRect(30, 187, 260, 100));
  EXPECT_EQ(d->GBGraphic->geometry(), QRect(30, 292, 260, 159));
  EXPECT_EQ(d->STDotColor->y(), 426);
  EXPECT_EQ(d->RectColor->y(), 426);
  EXPECT_EQ(d->ImgDuffing->y(), 451);
  EXPECT_EQ(d->ImgDuffing->y(), d->GBGraphic->y() + d->GBGraphic->height());
  EXPECT_EQ(d->PBOk->y(), 506);
  EXPECT_EQ(d->PBCancel->y(), 506);
  EXPECT_EQ(d->height(), 546);
  EXPECT_EQ(d->width(), 320);
  // Only the width of the widened title's control changes with the language.
  SabirTarvelo::STAskDotSizeText = QStringLiteral("Taille des points");
  const int narrow = d->CDotSize->width();
  d->Init();
  EXPECT_GT(d->CDotSize->width(), narrow);
  EXPECT_EQ(d->CDotSize->y(), 392);
  EXPECT_EQ(d->height(), 546);
}

TEST_F(ParamDialog, FieldsCarryTheirBoundsStepsFormatsAndIdentifiers) {
  d->Init();
  struct Row {
    ContainerNumEdit* c; int32_t id; double value, step, min, max; bool whole; const char* format;
    const QString* title; const QString* unit;
  } rows[] = {
      {d->COmega, 2, 1.01, 0.01, 0.01, 10, false, "###.00", &SabirTarvelo::STAskOmegaText, nullptr},
      {d->CEpsilon, 3, 0.1, 0.01, 0, 10, false, "###.00", &SabirTarvelo::STAskEpsilonText, nullptr},
      {d->CPosition, 5, 1.0, 0.01, -10, 10, false, "+##.00", &SabirTarvelo::STAskPositionText, nullptr},
      {d->CVitesse, 6, 0.0, 0.01, -10, 10, false, "+##.00", &SabirTarvelo::STAskVitesseText, nullptr},
      {d->CTmax, 7, 2000, 1, 1, 10000, true, "####", &SabirTarvelo::STAskTmaxText, &SabirTarvelo::StrPeriod},
      {d->CPas, 4, 100, 1, 10, 1000, true, "####", &SabirTarvelo::STAskPasText, nullptr},
      {d->CVmax, 8, 3.14159265, 0.01, 0.1, 1000, false, "####.00", &SabirTarvelo::STAskVmaxText, nullptr},
      {d->CVMin, 15, -3.14159265, 0.01, -1000, -0.1, false, "+###.00", &SabirTarvelo::STAskVminText, nullptr},
      {d->CDotSize, 14, 2, 1, 1, 10, true, "##", &SabirTarvelo::STAskDotSizeText, nullptr}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.c->objectName().toStdString());
    const EditNum* f = r.c->EF;
    EXPECT_EQ(f->EditID, r.id);
    EXPECT_EQ(f->Value, r.value);   // stored as given, not rounded to the format
    EXPECT_EQ(f->Pas, r.step);
    EXPECT_TRUE(f->HasMinimum);
    EXPECT_EQ(f->MinValue, r.min);
    EXPECT_TRUE(f->HasMaximum);
    EXPECT_EQ(f->MaxValue, r.max);
    EXPECT_EQ(f->OnlyInteger, r.whole);
    EXPECT_FALSE(f->SilentMode);   // a correction is always told
    EXPECT_EQ(f->formatStr, QString::fromLatin1(r.format));
    EXPECT_EQ(f->text(), platform::Format(r.value, QString::fromLatin1(r.format)));
    EXPECT_EQ(r.c->CTTitle->text(), *r.title);
    EXPECT_EQ(r.c->CTUnit->text(), r.unit ? *r.unit : QString());
    EXPECT_EQ(r.c->TextAlignment, 2);
    EXPECT_EQ(r.c->Layout, 1);
    EXPECT_FALSE(r.c->PaintRect);
  }
}

TEST_F(ParamDialog, TabWalksTheFieldsInGroupOrder) {
  ShowActive();
  ASSERT_TRUE(d->COmega->EF->hasFocus());
  QWidget* expected[] = {d->COmega->UpDownArrows1, d->CEpsilon->EF, d->CEpsilon->UpDownArrows1,
                         d->CPosition->EF};
  for (QWidget* w : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w);
  }
  // The numeric group: steps per period comes before the final time, as designed.
  d->CVitesse->EF->setFocus();
  QTest::keyClick(d->CVitesse->EF, Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), d->CPas->EF);
  EXPECT_EQ(d->CPas->EF->selectedText(), d->CPas->EF->text());   // tabbing in selects all
}

TEST_F(ParamDialog, OutOfRangePropertyIsShownAndKeptUntilEdited) {
  d->TMax = 0;
  d->NPas = 5;
  d->Init();
  EXPECT_EQ(d->CTmax->EF->Value, 0.0);
  EXPECT_EQ(d->CPas->EF->Value, 5.0);
}

TEST_F(ParamDialog, OmegaOfZeroIsRefused) {
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  ShowActive();
  EditNum* f = d->COmega->EF;
  ASSERT_TRUE(f->hasFocus());   // the first field takes the keys when the dialog shows
  QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f, QStringLiteral("0"));
  EXPECT_EQ(f->text(), QStringLiteral("0"));   // as typed, until it is committed
  QTest::mouseClick(d->PBOk, Qt::LeftButton);
  // OK brings it to the smallest value the field takes, says so and stays open.
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(d->IsOk);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("This value should be greater than .01."));
  EXPECT_EQ(f->Value, 0.01);
  EXPECT_EQ(f->text(), platform::Format(0.01, QStringLiteral("###.00")));
  EXPECT_TRUE(f->hasFocus());
  EXPECT_EQ(f->selectedText(), f->text());
  // Down to the smallest shown value, never to 0.
  QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f, QStringLiteral(".02"));
  for (int i = 0; i < 4; ++i)
    QTest::mouseClick(d->COmega->UpDownArrows1, Qt::LeftButton, {}, QPoint(6, 19));
  EXPECT_EQ(f->Value, 0.01);
  EXPECT_TRUE(std::isfinite(6.2831853 / f->Value / 10.0));
  EXPECT_EQ(boxes.shown.size(), 1u);
}

// Every field, typed into as a person does (select all, then key by key): after OK the
// field holds exactly the number that was typed, and shows it.
TEST_F(ParamDialog, ValueAfterOkIsWhatWasTyped) {
  struct Case { ContainerNumEdit* c; const char* keys; const char* shown; double value; } cases[] = {
      {d->COmega, "0.5", "0.5", 0.5},     {d->COmega, ".5", ".5", 0.5},
      {d->COmega, "0.8", "0.8", 0.8},     {d->COmega, "0.25", "0.25", 0.25},
      {d->COmega, "0.01", "0.01", 0.01},  {d->COmega, "10", "10", 10.0},
      {d->CEpsilon, "0", "0", 0.0},       {d->CEpsilon, "2.5", "2.5", 2.5},
      {d->CPosition, "-1.5", "-1.5", -1.5}, {d->CPosition, "+3", "+3", 3.0},
      {d->CVitesse, "-0.25", "-0.25", -0.25}, {d->CVitesse, "10", "10", 10.0},
      {d->CTmax, "1", "1", 1.0},          {d->CTmax, "10000", "10000", 10000.0},
      // Whole numbers: the exponent mark is refused as it is typed.
      {d->CTmax, "1e9", "19", 19.0},
      {d->CPas, "50", "50", 50.0},        {d->CPas, "10", "10", 10.0},
      {d->CPas, "1000", "1000", 1000.0},
      {d->CVmax, "0.5", "0.5", 0.5},      {d->CVmax, "1000", "1000", 1000.0},
      {d->CVMin, "-2", "-2", -2.0},       {d->CVMin, "-0.1", "-0.1", -0.1},
      {d->CDotSize, "1", "1", 1.0},       {d->CDotSize, "10", "10", 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c->objectName().toStdString() + " " + c.keys);
    ShowActive();
    EditNum* f = c.c->EF;
    f->setFocus();
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f, QString::fromLatin1(c.keys));
    EXPECT_EQ(f->text(), QString::fromLatin1(c.shown));
    QTest::mouseClick(d->PBOk, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(d->IsOk);
    EXPECT_EQ(f->Value, c.value);
    EXPECT_EQ(f->text(), QString::fromLatin1(c.shown));
  }
}

// Out of bounds and not numbers: OK shows the field's message and keeps the dialog open
// on that field with its text selected; the field shows the bound or its previous value,
// and a second OK takes what it shows.
TEST_F(ParamDialog, BadInputKeepsTheDialogOpenWithTheFieldsMessage) {
  struct Case {
    ContainerNumEdit* c; const char* keys; const char* message; double value;
  } cases[] = {
      {d->COmega, "", "Please enter a number.", 1.01},
      {d->COmega, "-", "Please enter a number.", 1.01},
      {d->COmega, "1e400", "Please enter a number.", 1.01},
      // Letters never get in: "nan", "inf" and "abc" leave an empty field, and blanks
      // alone are no number.
      {d->CEpsilon, "nan", "Please enter a number.", 0.1},
      {d->CPosition, "inf", "Please enter a number.", 1.0},
      {d->CVitesse, "abc", "Please enter a number.", 0.0},
      {d->CDotSize, "  ", "Please enter a number.", 2.0},
      {d->COmega, "10.01", "This value should be less than 10.00.", 10.0},
      {d->CEpsilon, "-0.01", "This value should be greater than .00.", 0.0},
      {d->CPosition, "-10.01", "This value should be greater than -10.00.", -10.0},
      {d->CVitesse, "10.01", "This value should be less than +10.00.", 10.0},
      {d->CTmax, "0", "This value should be greater than 1.", 1.0},
      {d->CTmax, "10001", "This value should be less than 10000.", 10000.0},
      {d->CPas, "9", "This value should be greater than 10.", 10.0},
      {d->CPas, "-5", "This value should be greater than 10.", 10.0},
      {d->CVmax, "0.09", "This value should be greater than .10.", 0.1},
      {d->CVMin, "-0.09", "This value should be less than -.10.", -0.1},
      {d->CVMin, "-1000.01", "This value should be greater than -1000.00.", -1000.0},
      {d->CDotSize, "11", "This value should be less than 10.", 10.0},
      {d->CDotSize, "0", "This value should be greater than 1.", 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c->objectName().toStdString() + " \"" + c.keys + "\"");
    platform::MsgBoxRecorder boxes;
    boxes.AnswerAllWith(platform::kMsgOk);
    ShowActive();
    EditNum* f = c.c->EF;
    f->setFocus();
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f, Qt::Key_Backspace);
    QTest::keyClicks(f, QString::fromLatin1(c.keys));
    QTest::mouseClick(d->PBOk, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->IsOk);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromLatin1(c.message));
    EXPECT_EQ(boxes.shown[0].code, 48);
    EXPECT_EQ(f->Value, c.value);
    EXPECT_DOUBLE_EQ(platform::Val(f->text()), c.value);
    EXPECT_TRUE(f->hasFocus());
    EXPECT_EQ(f->selectedText(), f->text());
    QTest::mouseClick(d->PBOk, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(d->IsOk);
    EXPECT_EQ(f->Value, c.value);
    EXPECT_EQ(boxes.shown.size(), 1u);
  }
}

TEST_F(ParamDialog, PastedExponentInAWholeNumberFieldIsRefused) {
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  ShowActive();
  EditNum* f = d->CPas->EF;
  f->setFocus();
  QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
  QGuiApplication::clipboard()->setText(QStringLiteral("999e-1"));
  QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f->text(), QStringLiteral("100"));
  QTest::keyClicks(f, QStringLiteral("5"));
  EXPECT_EQ(f->text(), QStringLiteral("5"));
  // Return commits: below the minimum, the message, and the key stops there.
  QTest::keyClick(f, Qt::Key_Return);
  EXPECT_TRUE(d->isVisible());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(f->text(), QStringLiteral("10"));
  QTest::keyClick(f, Qt::Key_Return);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(f->Value, 10.0);
}

TEST_F(ParamDialog, MessagesFollowTheInterfaceLanguage) {
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  const int32_t before = SabirBasic::Langage;
  SabirBasic::Langage = 1;
  ShowActive();
  EditNum* f = d->CDotSize->EF;
  f->setFocus();
  QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f, QStringLiteral("12"));
  QTest::mouseClick(d->PBOk, Qt::LeftButton);
  SabirBasic::Langage = before;
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8("Cette valeur doit être inférieure à 10."));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Attention!"));
}

TEST_F(ParamDialog, VelocityBoundsOutOfOrderKeepTheDialogOpen) {
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  SabirTarvelo::StrVMaxAboveVMin = QStringLiteral("dX/dt max must be greater than dX/dt min");
  SabirBasic::Warning = QStringLiteral("Warning");
  // Stored bounds that no typing could give: shown as stored and checked at OK.
  d->VMax = -5.0;
  ShowActive();
  QTest::mouseClick(d->PBOk, Qt::LeftButton);
  EXPECT_TRUE(d->isVisible());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("dX/dt max must be greater than dX/dt min"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Warning !"));
  EXPECT_TRUE(d->CVmax->EF->hasFocus());
  QTest::keyClick(d->CVmax->EF, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(d->CVmax->EF, QStringLiteral("2"));
  QTest::mouseClick(d->PBOk, Qt::LeftButton);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->CVmax->EF->Value, 2.0);
}

TEST_F(ParamDialog, CancelSaysNothingAboutATextItDrops) {
  platform::MsgBoxRecorder boxes;
  ShowActive();
  d->PBCancel->setVisible(true);
  EditNum* f = d->CEpsilon->EF;
  f->setFocus();
  QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f, QStringLiteral("99"));
  QTest::mouseClick(d->PBCancel, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_FALSE(d->isVisible());
  EXPECT_FALSE(d->IsOk);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ParamDialog, SwatchTakesTheColourOnlyWhenConfirmed) {
  platform::ScopedHooks restore;
  QString prompt;
  QColor initial;
  std::optional<QColor> answer = QColor(0, 0, 255);
  platform::hooks().pickColor = [&](const QString& p, QColor c) {
    prompt = p;
    initial = c;
    return answer;
  };
  d->Init();
  ShowActive();
  d->DotColor = QColor(0, 128, 0);   // the property, not the swatch's fill, starts the picker
  QTest::mouseClick(d->RectColor, Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(prompt, QStringLiteral("Select a Color"));
  EXPECT_EQ(initial, QColor(0, 128, 0));
  EXPECT_EQ(d->DotColor, QColor(0, 0, 255));
  EXPECT_EQ(d->RectColor->FillColor, QColor(0, 0, 255));
  answer.reset();
  QTest::mouseClick(d->RectColor, Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(d->DotColor, QColor(0, 0, 255));
  EXPECT_EQ(d->RectColor->FillColor, QColor(0, 0, 255));
  d->Init();   // a confirmed colour survives the next activation
  EXPECT_EQ(d->RectColor->FillColor, QColor(0, 0, 255));
}

TEST_F(ParamDialog, ReactivationKeepsTypedValuesAndClearsIsOk) {
  // Coming back to the front after the colour picker (or a message) must not drop what
  // the user typed; a confirmed colour stays too.
  platform::ScopedHooks restore;
  platform::hooks().pickColor = [](const QString&, QColor) { return std::optional<QColor>(QColor(0, 0, 255)); };
  ShowActive();
  EditNum* f = d->CEpsilon->EF;
  f->setFocus();
  f->selectAll();
  QTest::keyClicks(f, QStringLiteral("7"));
  QTest::mouseClick(d->RectColor, Qt::LeftButton, {}, QPoint(50, 10));
  d->IsOk = true;
  QEvent off(QEvent::WindowDeactivate), on(QEvent::WindowActivate);
  QApplication::sendEvent(d, &off);
  QApplication::sendEvent(d, &on);
  EXPECT_FALSE(d->IsOk);
  EXPECT_EQ(f->text(), QStringLiteral("7"));
  EXPECT_EQ(d->RectColor->FillColor, QColor(0, 0, 255));
  QTest::mouseClick(d->PBOk, Qt::LeftButton);
  EXPECT_TRUE(d->IsOk);
  EXPECT_EQ(f->Value, 7.0);
  EXPECT_EQ(d->DotColor, QColor(0, 0, 255));
  // A new showing loads the properties again.
  ShowActive();
  EXPECT_EQ(f->Value, 0.1);
}

TEST_F(ParamDialog, ModalShowingGoesThroughTheSeamAndReturnPressesOk) {
  platform::ScopedHooks restore;
  bool shownWithInit = false;
  platform::hooks().showModal = [&](QDialog* dlg) {
    dlg->show();
    shownWithInit = (d->COmega->EF->Value == 1.01) && !d->IsOk;
    QTest::keyClick(d->CEpsilon->EF, Qt::Key_Return);
    return dlg->result();
  };
  d->IsOk = true;
  d->ShowModal();
  EXPECT_TRUE(shownWithInit);
  EXPECT_TRUE(d->IsOk);
  EXPECT_FALSE(d->isVisible());
}

TEST_F(ParamDialog, NothingButItsButtonsDismissesIt) {
  ShowActive();
  // Cancel hidden (the first showing): neither Escape nor a close request ends it.
  d->PBCancel->setVisible(false);
  QTest::keyClick(d->COmega->EF, Qt::Key_Escape);
  EXPECT_TRUE(d->isVisible());
  d->close();
  EXPECT_TRUE(d->isVisible());
  // With Cancel shown, Escape still does nothing; a close request counts as Cancel.
  d->PBCancel->setVisible(true);
  QTest::keyClick(d->COmega->EF, Qt::Key_Escape);
  EXPECT_TRUE(d->isVisible());
  d->IsOk = true;
  d->close();
  EXPECT_FALSE(d->isVisible());
  EXPECT_FALSE(d->IsOk);
  ShowActive();
  QTest::mouseClick(d->PBCancel, Qt::LeftButton);
  EXPECT_FALSE(d->isVisible());
  EXPECT_FALSE(d->IsOk);
  ShowActive();
  QTest::mouseClick(d->PBOk, Qt::LeftButton);
  EXPECT_FALSE(d->isVisible());
  EXPECT_TRUE(d->IsOk);
}

TEST_F(ParamDialog, AccessorMakesANewDialogAfterTheOldOneIsGone) {
  ParamDlg* first = ParamDlg::Get();
  delete first;
  ParamDlg* second = ParamDlg::Get();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ(second->COmega->EF->Value, 0.0);   // opened with the properties at zero
  EXPECT_TRUE(second->COmega->EF->CanChange);
  d = second;
}

}  // namespace
