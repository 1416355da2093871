#include "update/TSUUpdater.h"

#include <QListWidget>

#include "platform/MsgBox.h"
#include "texts/LangTable.h"
#include "update/UpdateGlobals.h"
#include "update/WEventLog.h"

Q_LOGGING_CATEGORY(lcUpdater, "tarvelo.update")

void TSUUpdater::Event_didFindValidUpdate(const SUAppcastItemMBS& item) {
  log(QStringLiteral("didFindValidUpdate"));
  log(QStringLiteral("Title: ") + item.title);
  log(QStringLiteral("Version: ") + item.displayVersionString);
  log(QStringLiteral("DSA Signature: ") + item.DSASignature);
}

void TSUUpdater::Event_didFinishLoadingAppcast(const SUAppcastMBS&) {
  log(QStringLiteral("didFinishLoadingAppcast"));
}

void TSUUpdater::Event_updaterDidNotFindUpdate() { log(QStringLiteral("updaterDidNotFindUpdate")); }

void TSUUpdater::Event_willInstallUpdate(const SUAppcastItemMBS&) {
  log(QStringLiteral("willInstallUpdate"));
}

void TSUUpdater::CheckVersion() {
  const QString version = QStringLiteral("2.0.0");
  const int32_t mine = UpdateGlobals::GetUpdateVersion(version);
  const int32_t current = UpdateGlobals::GetUpdateVersion(version);
  if (mine < current)
    platform::MsgBox(QStringLiteral("Warning !") + texts::EndOfLine() + "TSUUpdater version: (" +
                         version + ") is not current version: (" + version + ").",
                     64, QString());
}

void TSUUpdater::log(const QString& line) {
  qCDebug(lcUpdater).noquote() << line;
  WEventLog::Get()->List->addItem(line);
}
