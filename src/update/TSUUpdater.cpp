/*
 * Logs each checker event the updater receives, one line per event and per found item's field, to
 * the lcUpdater debug category and to the rows of the event log window.
 */
#include "update/TSUUpdater.h"

#include <QListWidget>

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
  UpdateGlobals::SelfCheckVersion(QStringLiteral("TSUUpdater"), QStringLiteral("2.0.0"));
}

// WEventLog::Get builds the hidden log window on first use, so a line is kept even when no window
// was opened.
void TSUUpdater::log(const QString& line) {
  qCDebug(lcUpdater).noquote() << line;
  WEventLog::Get()->List->addItem(line);
}
