// The parameters dialog: its form, the layout of Init, the nine fields' set-up, the
// colour swatch, activation, keys and the Omega bound.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <cmath>

#include "numfields/ParamDlg.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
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
      {d->CTmax, 7, 2000, 1, 1, 10000, false, "####", &SabirTarvelo::STAskTmaxText, &SabirTarvelo::StrPeriod},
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
    EXPECT_TRUE(f->SilentMode);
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
  ShowActive();
  EditNum* f = d->COmega->EF;
  ASSERT_TRUE(f->hasFocus());   // the first field takes the keys when the dialog shows
  QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f, QStringLiteral("0"));
  EXPECT_EQ(f->Value, 1.01);
  EXPECT_EQ(f->text(), platform::Format(1.01, QStringLiteral("###.00")));
  // Down to the smallest shown value, never to 0.
  f->setText(QStringLiteral(".02"));
  ASSERT_EQ(f->Value, 0.02);
  for (int i = 0; i < 4; ++i)
    QTest::mouseClick(d->COmega->UpDownArrows1, Qt::LeftButton, {}, QPoint(6, 19));
  EXPECT_EQ(f->Value, 0.01);
  EXPECT_TRUE(std::isfinite(6.2831853 / f->Value / 10.0));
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

TEST_F(ParamDialog, ReactivationRefillsFieldsAndClearsIsOk) {
  ShowActive();
  EditNum* f = d->CEpsilon->EF;
  f->setFocus();
  f->selectAll();
  QTest::keyClicks(f, QStringLiteral("7"));
  ASSERT_EQ(f->Value, 7.0);
  d->IsOk = true;
  QEvent off(QEvent::WindowDeactivate), on(QEvent::WindowActivate);
  QApplication::sendEvent(d, &off);
  QApplication::sendEvent(d, &on);
  EXPECT_EQ(f->Value, 0.1);
  EXPECT_FALSE(d->IsOk);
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
