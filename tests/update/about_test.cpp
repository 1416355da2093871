// The about box: its texts, its computed layout, the links and their cursors, and
// its life (hidden by OK, gone after the close box).
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include "modal_dialog.h"
#include "platform/Resources.h"
#include "update_fixture.h"

namespace {

class AboutTest : public UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    SetLanguage(0);
  }
  // Shows the box as the About command does; `look` runs while it is up.
  void ShowWith(const std::function<void(AboutDlg*)>& look) {
    platform::hooks().showModal = [look](QDialog* d) {
      d->show();
      look(static_cast<AboutDlg*>(d));
      static_cast<AboutDlg*>(d)->PBOk->click();
      return 0;
    };
    App::Get()->_AideApropos_Action();
  }
};

TEST_F(AboutTest, LayoutWithTheTwentyPixelButton) {
  ShowWith([](AboutDlg* box) {
    EXPECT_EQ(box->STemailTo->y(), 377);
    EXPECT_EQ(box->STmailName->y(), 395);
    EXPECT_EQ(box->STSystem->y(), 420);
    EXPECT_EQ(box->STSystemName->y(), 445);
    EXPECT_EQ(box->PBOk->geometry(), QRect(131, 477, 80, 20));
    EXPECT_EQ(box->height(), 517);
    EXPECT_EQ(box->width(), 342);
    // Nothing above the mail line moves.
    EXPECT_EQ(box->ImageWell1->geometry(), QRect(107, 15, 128, 128));
    EXPECT_EQ(box->STLocalIP->geometry(), QRect(20, 155, 302, 20));
    EXPECT_EQ(box->STVersion->geometry(), QRect(20, 178, 302, 20));
    EXPECT_EQ(box->STCopyright->geometry(), QRect(20, 200, 302, 20));
    EXPECT_EQ(box->EFAbout->geometry(), QRect(20, 234, 302, 89));
    EXPECT_EQ(box->STUpdate->geometry(), QRect(41, 335, 260, 20));
    EXPECT_EQ(box->STURL->geometry(), QRect(41, 357, 260, 20));
  });
  EXPECT_TRUE(AboutDlg::Exists());
  EXPECT_FALSE(AboutDlg::Get()->isVisible());   // OK hid it; the box remains
}

TEST_F(AboutTest, TextsOfTheBox) {
  App::Get()->IPAdress = "10.1.2.3";
  ShowWith([](AboutDlg* box) {
    EXPECT_EQ(box->windowTitle(), SabirBasic::AboutDlgTitle + "Tarvelo...");
    EXPECT_EQ(box->windowTitle(), "About Tarvelo...");
    EXPECT_EQ(box->STVersion->text(), SabirBasic::STVersionText + App::LongVersion());
    EXPECT_EQ(box->STLocalIP->text(), SabirBasic::STLocalIPText + ":10.1.2.3");
    EXPECT_EQ(box->STCopyright->text(), SabirBasic::STCopyrightText);
    EXPECT_EQ(box->STUpdate->text(), SabirBasic::STUpdateText);
    EXPECT_EQ(box->EFAbout->toPlainText(), SabirBasic::AboutStr);
    // Design texts that no code changes.
    EXPECT_EQ(box->STemailTo->text(), "Anregungen und Anmerkungen schreiben Sie bitte an:");
    EXPECT_EQ(box->STURL->text(), "Quorvane");
    EXPECT_EQ(box->PBOk->text(), "Ok");
    // The system labels: version above name.
    EXPECT_EQ(box->STSystem->text(), "TestOS 7.1");
    EXPECT_EQ(box->STSystemName->text(), "TestOS");
  });
}

TEST_F(AboutTest, NextDisplayFollowsTheLanguageAndReplacesTypedText) {
  ShowWith([](AboutDlg* box) { box->EFAbout->setPlainText("typed by the user"); });
  platform::hooks().systemName = [] { return QStringLiteral("Changed"); };
  SetLanguage(1);
  ShowWith([](AboutDlg* box) {
    EXPECT_EQ(box->windowTitle(), SabirBasic::AboutDlgTitle + "Tarvelo...");
    EXPECT_EQ(box->EFAbout->toPlainText(), SabirBasic::AboutStr);
    EXPECT_EQ(box->STUpdate->text(), SabirBasic::STUpdateText);
    EXPECT_EQ(box->STSystemName->text(), "TestOS");   // read once, when the box was built
    EXPECT_EQ(box->STemailTo->text(), "Anregungen und Anmerkungen schreiben Sie bitte an:");
  });
}

TEST_F(AboutTest, WithoutANetworkTheSiteLinkIsHiddenAndStillAnchorsTheMailLine) {
  connected = false;
  App::Get()->GetNetworkInterface();
  ShowWith([](AboutDlg* box) {
    EXPECT_TRUE(box->STURL->isHidden());
    EXPECT_TRUE(box->STUpdate->isHidden());
    EXPECT_TRUE(box->STmailName->isVisible());
    EXPECT_EQ(box->STemailTo->y(), 377);
    EXPECT_TRUE(box->STLocalIP->text().endsWith(":192.168.XXX.XXX"));
  });
}

TEST_F(AboutTest, LinksOpenTheirAddressesWithAPointingFinger) {
  AboutDlg* box = AboutDlg::Get();
  box->show();
  for (LinkLabel* link : {box->STURL, box->STmailName}) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(link, &enter);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  }
  EXPECT_EQ(opened, (std::vector<QString>{SabirBasic::QuorvSiteURL, SabirBasic::QuorvSiteMail}));
  EXPECT_TRUE(SabirBasic::QuorvSiteMail.startsWith("mailto:"));
  EXPECT_FALSE(box->STURL_MouseDown(0, 0));
  EXPECT_FALSE(box->STmailName_MouseDown(0, 0));
  box->hide();
}

TEST_F(AboutTest, OkHidesTheBoxThroughTheRealModalLoopAndItLivesOn) {
  platform::hooks().showModal = nullptr;   // the dialog's own modal loop
  QPointer<AboutDlg> box = AboutDlg::Get();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // A box that OK does not hide is left up by the user's part: the driver says so, and
    // closes it as the close box closes it, which lets it go.
    EXPECT_TRUE(InModalDialog<AboutDlg>([] { EXPECT_FALSE(App::Get()->_AideApropos_Action()); },
                                        [&](AboutDlg* shown) {
                                          EXPECT_EQ(shown, box.data());
                                          EXPECT_TRUE(shown->isVisible());
                                          EXPECT_TRUE(shown->isModal());
                                          if (round == 0) {
                                            QTest::mouseClick(shown->PBOk, Qt::LeftButton);
                                          } else {
                                            // OK is the default button: Return presses it.
                                            shown->activateWindow();
                                            QTest::keyClick(shown->windowHandle(), Qt::Key_Return);
                                          }
                                        }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(box.isNull());
    EXPECT_EQ(AboutDlg::Get(), box.data());
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->height(), 517);
  }
}

TEST_F(AboutTest, ClosedBoxIsMadeAgainByTheNextAboutCommand) {
  connected = false;
  App::Get()->GetNetworkInterface();
  QPointer<AboutDlg> first = AboutDlg::Get();
  first->show();
  first->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  EXPECT_FALSE(AboutDlg::Exists());
  ShowWith([](AboutDlg* box) {
    // A new box shows the site link as designed until the next network read-out.
    EXPECT_FALSE(box->STURL->isHidden());
    EXPECT_FALSE(box->STUpdate->isHidden());
    EXPECT_EQ(box->height(), 517);
  });
}

TEST_F(AboutTest, RenderedOffscreen) {
  const QString where = qEnvironmentVariable("TARVELO_UPDATE_GRAB");
  if (where.isEmpty()) GTEST_SKIP() << "set TARVELO_UPDATE_GRAB to a PNG path to save the picture";
  platform::SetResourcesFolderOverride(QStringLiteral(TARVELO_SOURCE_DIR "/resources/bundle"));
  DropWindows();   // built again, with the bundle's icon
  App::Get()->IPAdress = "10.1.2.3";
  ShowWith([where](AboutDlg* box) {
    EXPECT_FALSE(box->ImageWell1->pixmap().isNull());
    EXPECT_TRUE(box->grab().save(where));
  });
  platform::SetResourcesFolderOverride(QString());
}

}  // namespace
