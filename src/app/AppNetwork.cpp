// The network read-out shown by the about box, and two small utilities: forgetting a
// recent file that has gone, and the date and time as text.
#include <QDateTime>
#include <QLabel>

#include "app/App.h"
#include "app/AppSvcText.h"
#include "platform/FileRef.h"
#include "platform/MsgBox.h"
#include "platform/Seams.h"
#include "recents/OpenRecentModule_200.h"
#include "texts/SabirBasic.h"
#include "update/AboutDlg.h"

// Fills the three network texts from the first interface with an IP address, or with placeholder
// texts otherwise, then shows or hides the about box's link and update labels by the connection
// state.
void App::GetNetworkInterface() {
  const auto placeholders = [this] {
    IPAdress = QStringLiteral("192.168.XXX.XXX");
    MACAdress = QStringLiteral("XX:XX:XX:XX:XX:XX");
    SubnetMask = QStringLiteral("XXX.XXX.XXX.0");
  };
  const std::optional<platform::NetworkInterfaceInfo> first = platform::FirstInterface();
  // An interface with an empty IP counts as no interface.
  if (first && !first->ip.isEmpty()) {
    IPAdress = first->ip;
    MACAdress = first->mac;
    SubnetMask = first->mask;
  } else {
    placeholders();
  }
  AboutDlg* box = AboutDlg::Get();
  box->STURL->setVisible(true);
  box->STUpdate->setVisible(true);
  // Without a connection the placeholders replace even a found interface's values.
  if (!platform::NetworkConnected()) {
    placeholders();
    box->STURL->setVisible(false);
    box->STUpdate->setVisible(false);
  }
  box->Hide();
}

void App::ReadThisFile(const platform::FolderItem& f) {
  // Only a file that has gone is handled: it leaves the recent list, the preferences are saved
  // without it, then the user is told.
  if (f.Exists()) return;
  OpenRecentModule_200::DeleteRecent(f.AbsolutePath());
  WritePreferences();
  platform::MsgBox(SabirBasic::StrFileNotFound + " (" + f.DisplayName() + ").");
}

QString App::GetDateTimeStr(const QString& kind) {
  return AppSvc::DateTimeText(kind, QDateTime::currentDateTime());
}
