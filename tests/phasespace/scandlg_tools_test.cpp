// The scan dialog with the application's exchange, and the tool palette.
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "PhaseSpaceFixture.h"
#include "numfields/ContainerNumEdit.h"
#include "numfields/EditNum.h"
#include "phasespace/ScanDlg.h"
#include "phasespace/Tools.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"

class ScanDialog : public PhaseSpaceTest {
 protected:
  // Runs App::AskScan; `user` acts on the shown dialog and presses a button.
  void AskScan(const std::function<void(ScanDlg*)>& user) {
    platform::hooks().showModal = [&](QDialog* d) {
      auto* dlg = qobject_cast<ScanDlg*>(d);
      EXPECT_NE(dlg, nullptr);
      dlg->show();
      dlg->activateWindow();   // as a window manager does with a modal dialog it shows
      // Under a window manager the keyboard arrives once the dialog is activated.
      EXPECT_TRUE(WaitActive(dlg));
      // Shown again right after it was hidden, the dialog keeps the window system's focus
      // without the widgets being told that it is active again (no other window came to
      // the front in between, as the main window does in use): tell them.
      if (QApplication::activeWindow() != dlg) QApplication::setActiveWindow(dlg);
      QApplication::processEvents();
      // A window manager may still be handing the focus over from the dialog's last
      // showing: the keyboard is the dialog's once the window system says so.
      if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        int polls = 0;
        EXPECT_TRUE(WaitForState([&] {
          if (QGuiApplication::focusWindow() == dlg->windowHandle()) return true;
          if (++polls % 4 == 0) dlg->activateWindow();   // asked for again now and then
          return false;
        })) << "the window system gives the dialog the keyboard";
        QTest::qWait(50);
        if (QApplication::activeWindow() != dlg) QApplication::setActiveWindow(dlg);
      }
      user(dlg);
      QApplication::processEvents();
      EXPECT_FALSE(dlg->isVisible()) << "a button hides the dialog";
      dlg->hide();
      return 0;
    };
    App::Get()->AskScan();
  }
  static void Type(ScanDlg* d, const QString& text) {
    EditNum* ef = d->CCNSamples->EF;
    ef->setFocus();
    ef->selectAll();
    QTest::keyClicks(ef, text);
  }
};

TEST_F(ScanDialog, LayoutAndFieldSetUp) {
  AskScan([](ScanDlg* d) {
    ContainerNumEdit* c = d->CCNSamples;
    EditNum* ef = c->EF;
    EXPECT_EQ(d->width(), 300);
    EXPECT_EQ(ef->Value, 3.0);
    EXPECT_EQ(ef->text(), QStringLiteral("3"));
    EXPECT_EQ(ef->Pas, 1.0);
    EXPECT_TRUE(ef->HasMinimum);
    EXPECT_EQ(ef->MinValue, 2.0);
    EXPECT_TRUE(ef->HasMaximum);
    EXPECT_EQ(ef->MaxValue, 51.0);
    EXPECT_TRUE(ef->OnlyInteger);    // a number of samples shows exactly as used
    EXPECT_FALSE(ef->SilentMode);    // a correction is told
    // The keys go to the field at once, its text selected.
    EXPECT_EQ(QApplication::focusWidget(), ef);
    EXPECT_EQ(ef->selectedText(), QStringLiteral("3"));
    EXPECT_EQ(ef->formatStr, QStringLiteral("##"));
    EXPECT_EQ(ef->EditID, 11);
    EXPECT_EQ(c->CTTitle->text(), QStringLiteral("Number of samples"));
    EXPECT_EQ(c->CTUnit->text(), QString());
    EXPECT_EQ(c->TextAlignment, 2);
    EXPECT_EQ(c->Layout, 1);
    EXPECT_EQ(c->x(), platform::ToInt32((300 - c->width()) / 2.0));
    EXPECT_EQ(c->y(), 14);
    EXPECT_EQ(d->PBOk->y(), 14 + c->height() + 5);
    EXPECT_EQ(d->PBCancel->y(), d->PBOk->y());
    EXPECT_EQ(d->height(), c->height() + 59);
    EXPECT_EQ(d->PBOk->size(), QSize(80, 20));
    EXPECT_TRUE(d->PBOk->isDefault());
    d->PBOk->click();
  });
}

TEST_F(ScanDialog, FirstAndLaterArrangementAndTheExchange) {
  App* app = App::Get();
  app->PremierLancement = true;
  mw->PBScan->setEnabled(false);
  boxes.AnswerAllWith(platform::kMsgOk);
  // First time: OK alone, centred; the keys typed at once reach the field.
  AskScan([](ScanDlg* d) {
    EXPECT_FALSE(d->PBCancel->isVisible());
    EXPECT_EQ(d->PBOk->x(), 110);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("60"));
    EXPECT_EQ(d->CCNSamples->EF->text(), QStringLiteral("60"));
    // Above the maximum: OK says so, shows 51 and stays; the second OK takes 51.
    QTest::mouseClick(d->PBOk, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->CCNSamples->EF->text(), QStringLiteral("51"));
    EXPECT_EQ(d->focusWidget(), d->CCNSamples->EF);
    QTest::mouseClick(d->PBOk, Qt::LeftButton);
  });
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("This value should be less than 51."));
  EXPECT_EQ(app->NSamples, 51);
  EXPECT_TRUE(mw->PBScan->isEnabled());
  // Later: both buttons; Cancel keeps NSamples and says nothing about the text it drops.
  mw->PBScan->setEnabled(false);
  AskScan([](ScanDlg* d) {
    EXPECT_TRUE(d->PBCancel->isVisible());
    EXPECT_EQ(d->PBOk->x(), 20);
    EXPECT_EQ(d->PBCancel->x(), 200);
    EXPECT_EQ(d->CCNSamples->EF->text(), QStringLiteral("51"));
    Type(d, "1");
    EXPECT_EQ(d->CCNSamples->EF->Value, 51.0);
    QTest::mouseClick(d->PBCancel, Qt::LeftButton);
  });
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(ScanDlg::Get()->IsOk);
  EXPECT_EQ(app->NSamples, 51);
  EXPECT_TRUE(mw->PBScan->isEnabled());
  // A fraction stays in the field as typed and is refused when OK commits it: what is
  // used is never another number made of the keys left over.
  AskScan([](ScanDlg* d) {
    Type(d, "3.5");
    EXPECT_EQ(d->CCNSamples->EF->text(), QStringLiteral("3.5"));
    d->PBOk->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->CCNSamples->EF->text(), QStringLiteral("51"));
    d->PBOk->click();
  });
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Please enter a whole number."));
  EXPECT_EQ(app->NSamples, 51);
}

// The samples field, typed one key at a time in the C locale in English and in the French
// locale in French: typed values are used; bad ones keep the dialog open with the
// field's message, the field showing the bound or its previous value with its whole
// text selected, so that the next keys replace it.
TEST_F(ScanDialog, TypedSamplesAreUsedAndBadOnesAreTold) {
  boxes.AnswerAllWith(platform::kMsgOk);
  struct Case { const char* keys; const char* message; const char* messageFr; int32_t used; } cases[] = {
      {"10", nullptr, nullptr, 10},  {"2", nullptr, nullptr, 2},   {"51", nullptr, nullptr, 51},
      {"7", nullptr, nullptr, 7},    {" 8 ", nullptr, nullptr, 8},
      // An exponent that writes a whole number.
      {"1e1", nullptr, nullptr, 10}, {"2E1", nullptr, nullptr, 20},
      {"1", "This value should be greater than 2.", "Cette valeur doit être supérieure à 2.", 2},
      {"52", "This value should be less than 51.", "Cette valeur doit être inférieure à 51.", 51},
      {"-3", "This value should be greater than 2.", "Cette valeur doit être supérieure à 2.", 2},
      {"1e2", "This value should be less than 51.", "Cette valeur doit être inférieure à 51.", 51},
      // Fractions and decimal marks: never another number.
      {"3,5", "Please enter a whole number.", "Veuillez entrer un nombre entier.", 3},
      {"3.5", "Please enter a whole number.", "Veuillez entrer un nombre entier.", 3},
      {"5,", "Please enter a whole number.", "Veuillez entrer un nombre entier.", 3},
      {"25e-1", "Please enter a whole number.", "Veuillez entrer un nombre entier.", 3},
      {"", "Please enter a number.", "Veuillez entrer un nombre.", 3},
      {"+", "Please enter a number.", "Veuillez entrer un nombre.", 3},
      {"1,2,3", "Please enter a number.", "Veuillez entrer un nombre.", 3},
      {"1 0", "Please enter a number.", "Veuillez entrer un nombre.", 3},
      {"--4", "Please enter a number.", "Veuillez entrer un nombre.", 3},
  };
  App* app = App::Get();
  const QLocale savedLocale;
  for (const bool french : {false, true}) {
    QLocale::setDefault(french ? QLocale(QLocale::French) : QLocale::c());
    SabirBasic::Langage = french ? 1 : 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(french ? "fr \"" : "C \"") + c.keys + "\"");
      app->NSamples = 3;
      const size_t before = boxes.shown.size();
      AskScan([&](ScanDlg* d) {
        EditNum* ef = d->CCNSamples->EF;
        ASSERT_EQ(ef->selectedText(), ef->text());
        QTest::keyClick(ef, Qt::Key_Backspace);
        for (const char* k = c.keys; *k; ++k) QTest::keyClick(ef, *k);
        EXPECT_EQ(ef->text(), QString::fromLatin1(c.keys));   // no key dropped
        QTest::keyClick(ef, Qt::Key_Return);

        EXPECT_EQ(d->isVisible(), c.message != nullptr);
        if (d->isVisible()) {
          EXPECT_EQ(ef->text(), QString::number(c.used));
          EXPECT_EQ(QApplication::focusWidget(), ef);
          EXPECT_EQ(ef->selectedText(), ef->text());
          QTest::keyClick(ef, Qt::Key_Return);
        }
      });
      EXPECT_EQ(app->NSamples, c.used);
      if (c.message) {
        ASSERT_EQ(boxes.shown.size(), before + 1);
        EXPECT_EQ(boxes.shown.back().text, QString::fromUtf8(french ? c.messageFr : c.message));
      } else {
        EXPECT_EQ(boxes.shown.size(), before);
      }
    }
  }
  QLocale::setDefault(savedLocale);
  SabirBasic::Langage = 0;
}

// After a message the next keys replace the text; Tab goes from the field to the buttons
// and back, never to the arrows.
TEST_F(ScanDialog, RetypingAfterAMessageAndTabOrder) {
  boxes.AnswerAllWith(platform::kMsgOk);
  App::Get()->NSamples = 3;
  App::Get()->PremierLancement = false;   // Cancel shown
  AskScan([](ScanDlg* d) {
    EditNum* ef = d->CCNSamples->EF;
    ASSERT_EQ(QApplication::focusWidget(), ef);
    for (char k : {'3', ',', '5'}) QTest::keyClick(QApplication::focusWidget(), k);
    EXPECT_EQ(ef->text(), QStringLiteral("3,5"));
    QTest::mouseClick(d->PBOk, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ef);
    for (char k : {'1', '2'}) QTest::keyClick(QApplication::focusWidget(), k);
    EXPECT_EQ(ef->text(), QStringLiteral("12"));
    EXPECT_EQ(d->CCNSamples->UpDownArrows1->focusPolicy(), Qt::NoFocus);
    const QWidget* order[] = {d->PBOk, d->PBCancel, ef, d->PBCancel, d->PBOk, ef};
    for (int i = 0; i < 6; ++i) {
      QTest::keyClick(QApplication::focusWidget(), i < 3 ? Qt::Key_Tab : Qt::Key_Backtab);
      QApplication::processEvents();
      EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
    }
    EXPECT_EQ(ef->selectedText(), ef->text());   // Tab into the field selects its text
    QTest::mouseClick(d->PBOk, Qt::LeftButton);
  });
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Please enter a whole number."));
  EXPECT_EQ(App::Get()->NSamples, 12);
}

TEST_F(ScanDialog, OnlyTheButtonsCloseItAndComingBackKeepsTheTypedValue) {
  App::Get()->PremierLancement = true;
  AskScan([](ScanDlg* d) {
    QTest::keyClick(d, Qt::Key_Escape);
    d->close();
    EXPECT_TRUE(d->isVisible());
    Type(d, "7");
    // Brought to the front again (after a message or another program): the typed
    // value stays.
    QEvent off(QEvent::WindowDeactivate), on(QEvent::WindowActivate);
    QApplication::sendEvent(d, &off);
    QApplication::sendEvent(d, &on);
    QEvent change(QEvent::ActivationChange);
    QApplication::sendEvent(d, &change);
    EXPECT_EQ(d->CCNSamples->EF->text(), QStringLiteral("7"));
    d->PBOk->click();
  });
  EXPECT_TRUE(ScanDlg::Get()->IsOk);
  EXPECT_EQ(App::Get()->NSamples, 7);
}

TEST(ToolPalette, HiddenWithItsTenButtons) {
  Tools* t = Tools::Get();
  EXPECT_EQ(Tools::Get(), t);
  EXPECT_FALSE(t->isVisible());
  EXPECT_EQ(t->size(), QSize(79, 190));
  const std::pair<ButtonMBS*, QPoint> at[] = {
      {t->ButtonMBS1, {5, 5}},    {t->ButtonMBS2, {5, 42}},  {t->ButtonMBS3, {5, 79}},
      {t->ButtonMBS4, {5, 116}},  {t->ButtonMBS5, {5, 153}}, {t->ButtonMBS6, {42, 153}},
      {t->ButtonMBS7, {42, 116}}, {t->ButtonMBS8, {42, 79}}, {t->ButtonMBS9, {42, 42}},
      {t->ButtonMBS10, {42, 5}},
  };
  int n = 1;
  for (const auto& [b, pos] : at) {
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->objectName(), QStringLiteral("ButtonMBS%1").arg(n++));
    EXPECT_EQ(b->geometry(), QRect(pos, QSize(32, 32)));
    EXPECT_TRUE(b->TestEnabled);
    EXPECT_FALSE(b->Sticky || b->Toggle || b->Value || b->TestPressed || b->TestMouseOver);
  }
  EXPECT_TRUE(t->ButtonMBS7->ImageNormal.isNull());
  EXPECT_TRUE(t->ButtonMBS8->ImageNormal.isNull());
  EXPECT_TRUE(t->ButtonMBS9->ImageNormal.isNull());
  t->ButtonMBS1->click();   // inert
  t->close();
  EXPECT_EQ(Tools::Get(), t);
}
