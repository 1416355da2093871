// The parameters dialog: its form, the layout of Init, the nine fields' set-up, the
// colour swatch, activation, keys and the Omega bound.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLocale>
#include <QTest>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "numfields/ParamDlg.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "state_wait.h"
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
    ASSERT_TRUE(WaitActive(d));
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

// Tab goes from field to field in the order on screen, then to the buttons, and round;
// Shift+Tab goes back the same way. The arrows are never on the way, and every field
// that Tab brings the focus to has its whole text selected.
TEST_F(ParamDialog, TabAndShiftTabWalkTheFieldsInTheOrderOnScreen) {
  ShowActive();
  d->PBCancel->setVisible(true);
  ASSERT_EQ(QApplication::focusWidget(), d->COmega->EF);
  const std::vector<QWidget*> order = {d->CEpsilon->EF, d->CPosition->EF, d->CVitesse->EF, d->CTmax->EF,
                                       d->CPas->EF,     d->CVmax->EF,     d->CVMin->EF,    d->CDotSize->EF,
                                       d->PBOk,         d->PBCancel,      d->COmega->EF};
  for (QWidget* w : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w) << w->parentWidget()->objectName().toStdString();
    if (auto* ef = qobject_cast<EditNum*>(w)) {
      EXPECT_EQ(ef->selectedText(), ef->text());
    }
  }
  for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), *it) << (*it)->parentWidget()->objectName().toStdString();
    if (auto* ef = qobject_cast<EditNum*>(*it)) {
      EXPECT_EQ(ef->selectedText(), ef->text());
    }
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), d->COmega->EF);
  for (ContainerNumEdit* c : d->FieldsOnScreen()) EXPECT_EQ(c->UpDownArrows1->focusPolicy(), Qt::NoFocus);
  // On the first showing Cancel is hidden: Tab passes over it.
  d->PBCancel->setVisible(false);
  d->CDotSize->EF->setFocus(Qt::TabFocusReason);
  QTest::keyClick(d->CDotSize->EF, Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), d->COmega->EF);
}

// Values typed one key at a time with Tab and Shift+Tab between them land each in its
// own field.
TEST_F(ParamDialog, TabSequencesPutEachValueInItsOwnField) {
  auto typeKeys = [](const char* keys) {
    for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
  };
  auto tab = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
  ShowActive();
  typeKeys("0.5");
  tab(Qt::Key_Tab);
  typeKeys("0.25");
  tab(Qt::Key_Tab);
  typeKeys("2.5");
  tab(Qt::Key_Tab);
  typeKeys("-1");
  tab(Qt::Key_Backtab);   // back to X at t = 0, its text selected: the keys replace it
  typeKeys("3");
  tab(Qt::Key_Backtab);
  typeKeys("0,75");
  EXPECT_EQ(d->COmega->EF->text(), QStringLiteral("0.5"));
  EXPECT_EQ(d->CEpsilon->EF->text(), QStringLiteral("0,75"));
  EXPECT_EQ(d->CPosition->EF->text(), QStringLiteral("3"));
  EXPECT_EQ(d->CVitesse->EF->text(), QStringLiteral("-1"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_FALSE(d->isVisible());
  EXPECT_TRUE(d->IsOk);
  EXPECT_EQ(d->COmega->EF->Value, 0.5);
  EXPECT_EQ(d->CEpsilon->EF->Value, 0.75);
  EXPECT_EQ(d->CPosition->EF->Value, 3.0);
  EXPECT_EQ(d->CVitesse->EF->Value, -1.0);
  EXPECT_EQ(d->CTmax->EF->Value, 2000.0);   // the fields not visited keep their values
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
      {d->CTmax, "250", "250", 250.0},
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

TEST_F(ParamDialog, PastedFractionInAWholeNumberFieldIsRefusedAtTheCommit) {
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  ShowActive();
  EditNum* f = d->CPas->EF;
  f->setFocus();
  QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
  QGuiApplication::clipboard()->setText(QStringLiteral("999e-1"));
  QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f->text(), QStringLiteral("999e-1"));   // pasted as it is
  // Return commits: not a whole number, the message, and the key stops there.
  QTest::keyClick(f, Qt::Key_Return);
  EXPECT_TRUE(d->isVisible());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Please enter a whole number."));
  EXPECT_EQ(f->text(), QStringLiteral("100"));
  EXPECT_EQ(f->selectedText(), f->text());
  QTest::keyClicks(f, QStringLiteral("5"));
  EXPECT_EQ(f->text(), QStringLiteral("5"));
  // Below the minimum: the message, the bound shown.
  QTest::keyClick(f, Qt::Key_Return);
  EXPECT_TRUE(d->isVisible());
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(f->text(), QStringLiteral("10"));
  QTest::keyClick(f, Qt::Key_Return);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(f->Value, 10.0);
  // A decimal comma pasted into a decimal field is a decimal mark.
  ShowActive();
  EditNum* omega = d->COmega->EF;
  omega->setFocus();
  QTest::keyClick(omega, Qt::Key_A, Qt::ControlModifier);
  QGuiApplication::clipboard()->setText(QStringLiteral("0,5"));
  QTest::keyClick(omega, Qt::Key_V, Qt::ControlModifier);
  QTest::mouseClick(d->PBOk, Qt::LeftButton);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(omega->Value, 0.5);
  EXPECT_EQ(boxes.shown.size(), 2u);
}

// The texts of the field's messages, in the language of the interface.
QString InLanguage(const char* english, int32_t langage) {
  const QString s = QString::fromUtf8(english);
  if (langage != 1) return s;
  const std::pair<const char*, const char*> heads[] = {
      {"Please enter a whole number.", "Veuillez entrer un nombre entier."},
      {"Please enter a number.", "Veuillez entrer un nombre."},
      {"This value should be greater than ", "Cette valeur doit être supérieure à "},
      {"This value should be less than ", "Cette valeur doit être inférieure à "}};
  for (const auto& [en, fr] : heads)
    if (s.startsWith(QString::fromUtf8(en))) return QString::fromUtf8(fr) + s.mid(QString::fromUtf8(en).size());
  return s;
}

// A user's settings: the locale of the system and the language of the program.
struct Speech {
  const char* name;
  QLocale::Language locale;
  int32_t langage;
};
void PrintTo(const Speech& s, std::ostream* os) { *os << s.name; }

class ParamDialogTyping : public ParamDialog, public ::testing::WithParamInterface<Speech> {
 protected:
  void SetUp() override {
    savedLocale_ = QLocale();
    savedLangage_ = SabirBasic::Langage;
    QLocale::setDefault(QLocale(GetParam().locale));
    SabirBasic::Langage = GetParam().langage;
    ParamDialog::SetUp();
    d->NPas = 64;
  }
  void TearDown() override {
    ParamDialog::TearDown();
    QLocale::setDefault(savedLocale_);
    SabirBasic::Langage = savedLangage_;
  }
  // Clicks into the field (which selects its text) and types the keys one at a time;
  // every key stays in the field as typed.
  static void TypeInto(EditNum* f, const char* keys) {
    if (!f->hasFocus()) QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(5, f->height() / 2));
    ASSERT_TRUE(f->hasFocus());
    ASSERT_EQ(f->selectedText(), f->text());
    QString typed;
    for (const char* k = keys; *k; ++k) {
      QTest::keyClick(f, *k);
      typed += QLatin1Char(*k);
      ASSERT_EQ(f->text(), typed) << "key " << *k << " of " << keys;
    }
  }

 private:
  QLocale savedLocale_;
  int32_t savedLangage_ = 0;
};

// What a person types, key by key, then OK: the value meant, or the field's message with
// the dialog open, the old value (or the bound) kept, and the whole text selected, so that
// the keys typed next replace it.
TEST_P(ParamDialogTyping, EveryEntryGivesTheValueMeantOrTheFieldsMessage) {
  struct Case {
    ContainerNumEdit* c;
    const char* keys;
    const char* message;   // null: OK takes the entry
    double value;          // the value after the first OK
    const char* shown;     // the field's text after the first OK
    const char* retype = nullptr;   // after a message: typed next
    double retyped = 0.0;
  } cases[] = {
      // Decimal commas and exponents in decimal fields.
      {d->COmega, "0,5", nullptr, 0.5, "0,5"},
      {d->COmega, ",5", nullptr, 0.5, ",5"},
      {d->CEpsilon, "1,25", nullptr, 1.25, "1,25"},
      {d->CPosition, "-2,5", nullptr, -2.5, "-2,5"},
      {d->CVitesse, "+0,75", nullptr, 0.75, "+0,75"},
      {d->CVmax, "5,", nullptr, 5.0, "5,"},
      {d->CVmax, "1,5e1", nullptr, 15.0, "1,5e1"},
      {d->CVMin, "-0,5", nullptr, -0.5, "-0,5"},
      {d->CEpsilon, "2E1", "This value should be less than 10.00.", 10.0, "10.00", "2,5", 2.5},
      {d->CPosition, "-2,5e1", "This value should be greater than -10.00.", -10.0, "-10.00", "-2,5", -2.5},
      // Whole numbers: an exponent that writes one is taken and shown as the integer.
      {d->CTmax, "1e3", nullptr, 1000.0, "1000"},
      {d->CTmax, "2E1", nullptr, 20.0, "20"},
      {d->CPas, "1e2", nullptr, 100.0, "100"},
      {d->CPas, "50,5", "Please enter a whole number.", 64.0, "64", "50", 50.0},
      {d->CTmax, "5,0", "Please enter a whole number.", 2000.0, "2000", "5", 5.0},
      {d->CDotSize, "3,5", "Please enter a whole number.", 2.0, "2", "3", 3.0},
      {d->CDotSize, "25e-1", "Please enter a whole number.", 2.0, "2", "5", 5.0},
      // No number at all.
      {d->COmega, "1.3.7", "Please enter a number.", 1.01, "1.01", "1.37", 1.37},
      {d->COmega, "1-2", "Please enter a number.", 1.01, "1.01", "1,2", 1.2},
      {d->CVitesse, "1..5", "Please enter a number.", 0.0, "+.00", "-0,5", -0.5},
      {d->CEpsilon, "1,2,3", "Please enter a number.", 0.1, ".10", "1,2", 1.2},
      {d->CPas, "1,2,3", "Please enter a number.", 64.0, "64", "123", 123.0},
      {d->CTmax, "1 000", "Please enter a number.", 2000.0, "2000", "1000", 1000.0},
      {d->CPosition, "--1", "Please enter a number.", 1.0, "+1.00", "-1", -1.0},
      {d->CVitesse, "+-1", "Please enter a number.", 0.0, "+.00", "+1", 1.0},
  };
  const int32_t langage = GetParam().langage;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c->objectName().toStdString() + " \"" + c.keys + "\"");
    platform::MsgBoxRecorder boxes;
    boxes.AnswerAllWith(platform::kMsgOk);
    ShowActive();
    EditNum* f = c.c->EF;
    TypeInto(f, c.keys);
    QTest::mouseClick(d->PBOk, Qt::LeftButton);
    EXPECT_EQ(f->Value, c.value);
    EXPECT_EQ(f->text(), QString::fromLatin1(c.shown));
    if (!c.message) {
      EXPECT_FALSE(d->isVisible());
      EXPECT_TRUE(d->IsOk);
      EXPECT_TRUE(boxes.shown.empty());
      continue;
    }
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->IsOk);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, InLanguage(c.message, langage));
    EXPECT_EQ(QApplication::focusWidget(), f);
    EXPECT_EQ(f->selectedText(), f->text());
    TypeInto(f, c.retype);
    QTest::mouseClick(d->PBOk, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_DOUBLE_EQ(f->Value, c.retyped);
    EXPECT_EQ(boxes.shown.size(), 1u);
  }
}

// After a message, however the entry was committed (Tab, Return, an arrow, OK), the field
// has the keyboard with its whole text selected: the next keys replace the text.
TEST_P(ParamDialogTyping, RetypingAfterAMessageReplacesTheText) {
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  ShowActive();
  EditNum* f = d->COmega->EF;
  const std::function<void()> commits[] = {
      [&] {
        QTest::keyClick(f, Qt::Key_Tab);
        EXPECT_TRUE(WaitForState([&] { return !boxes.shown.empty(); }));
      },
      [&] { QTest::keyClick(f, Qt::Key_Return); },
      [&] { QTest::mouseClick(d->COmega->UpDownArrows1, Qt::LeftButton, {}, QPoint(6, 4)); },
      [&] { QTest::mouseClick(d->PBOk, Qt::LeftButton); },
  };
  for (const auto& commit : commits) {
    boxes.shown.clear();
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f, '0');
    commit();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, InLanguage("This value should be greater than .01.", GetParam().langage));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f);
    EXPECT_EQ(f->text(), QStringLiteral(".01"));
    EXPECT_EQ(f->selectedText(), f->text());
    for (char k : {'1', '.', '3', '7'}) QTest::keyClick(QApplication::focusWidget(), k);
    EXPECT_EQ(f->text(), QStringLiteral("1.37"));
  }
  QTest::mouseClick(d->PBOk, Qt::LeftButton);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(f->Value, 1.37);
}

INSTANTIATE_TEST_SUITE_P(Locales, ParamDialogTyping,
                         ::testing::Values(Speech{"CLocaleEnglish", QLocale::C, 0},
                                           Speech{"FrenchLocaleFrench", QLocale::French, 1},
                                           Speech{"FrenchLocaleEnglish", QLocale::French, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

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
