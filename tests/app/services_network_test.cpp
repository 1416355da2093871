// The network read-out for the about box, and the date and time texts.
#include <QLabel>
#include <QLocale>

#include "app/AppSvcText.h"
#include "services_fixture.h"
#include "update/AboutDlg.h"

namespace {

using Network = ServicesTest;

// Each case sets the two network hooks, runs GetNetworkInterface, then checks the three address
// texts and the about box's web and update lines. The read values are used only when the network
// is connected and an interface is reported; otherwise the placeholder texts stand.
TEST_F(Network, FillsTheTextsAndTheAboutBoxLines) {
  struct Case {
    const char* name;
    bool connected;
    // The interface the hook reports; nullopt stands for no interface at all.
    std::optional<platform::NetworkInterfaceInfo> first;
    QString ip, mac, mask;
    // Whether STURL and STUpdate are visible in the about box; in every case it follows
    // `connected`, not whether an interface was read.
    bool linesShown;
  };
  const platform::NetworkInterfaceInfo eth{"10.1.2.3", "02:42:AC:11:00:02", "255.255.0.0"};
  const Case cases[] = {
      {"connected", true, eth, "10.1.2.3", "02:42:AC:11:00:02", "255.255.0.0", true},
      {"connected, no interface", true, std::nullopt, "192.168.XXX.XXX", "XX:XX:XX:XX:XX:XX",
       "XXX.XXX.XXX.0", true},
      {"not connected, interface reads", false, eth, "192.168.XXX.XXX", "XX:XX:XX:XX:XX:XX",
       "XXX.XXX.XXX.0", false},
      {"not connected, no interface", false, std::nullopt, "192.168.XXX.XXX",
       "XX:XX:XX:XX:XX:XX", "XXX.XXX.XXX.0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::hooks().networkConnected = [&] { return c.connected; };
    platform::hooks().firstInterface = [&] { return c.first; };
    app->GetNetworkInterface();
    EXPECT_EQ(app->IPAdress, c.ip);
    EXPECT_EQ(app->MACAdress, c.mac);
    EXPECT_EQ(app->SubnetMask, c.mask);
    AboutDlg* box = AboutDlg::Get();
    EXPECT_EQ(box->STURL->isVisibleTo(box), c.linesShown);
    EXPECT_EQ(box->STUpdate->isVisibleTo(box), c.linesShown);
    // Filling the lines must not show the about box itself.
    EXPECT_FALSE(box->isVisible());
  }
}

// The style name is matched without regard to case ("LONG", "long", "Short"), and any other name,
// the empty one too, gives an empty text. The expected texts come from the system locale, so the
// test holds under any locale.
TEST(DateTimeText, LongShortAndAnythingElse) {
  const QDateTime when(QDate(2026, 12, 14), QTime(7, 5, 9));
  const QLocale l = QLocale::system();
  const QString longText = l.toString(when.date(), QLocale::LongFormat) + " " +
                           l.toString(when.time(), QLocale::LongFormat);
  // Only the date differs between the two styles; the time is in the long format in both.
  const QString shortText = l.toString(when.date(), QLocale::ShortFormat) + " " +
                            l.toString(when.time(), QLocale::LongFormat);
  EXPECT_EQ(AppSvc::DateTimeText("LONG", when), longText);
  EXPECT_EQ(AppSvc::DateTimeText("long", when), longText);
  EXPECT_EQ(AppSvc::DateTimeText("Short", when), shortText);
  // Without this, a locale whose long and short texts coincide would let the short check prove
  // nothing.
  EXPECT_NE(longText, shortText);
  EXPECT_EQ(AppSvc::DateTimeText("medium", when), QString());
  EXPECT_EQ(AppSvc::DateTimeText("", when), QString());
  EXPECT_FALSE(App::Get()->GetDateTimeStr("long").isEmpty());
}

}  // namespace
