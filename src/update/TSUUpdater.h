#pragma once
// The program's updater: writes a line for each event of the checker to the debugging
// log and to the hidden event log window.
#include <QLoggingCategory>

#include "update/SUUpdaterMBS.h"

Q_DECLARE_LOGGING_CATEGORY(lcUpdater)

class TSUUpdater : public SUUpdaterMBS {
  Q_OBJECT
 public:
  TSUUpdater() = default;
  void Event_didFindValidUpdate(const SUAppcastItemMBS& item) override;
  void Event_didFinishLoadingAppcast(const SUAppcastMBS& appcast) override;
  void Event_updaterDidNotFindUpdate() override;
  void Event_willInstallUpdate(const SUAppcastItemMBS& item) override;
  void CheckVersion();

 private:
  void log(const QString& line);
};
