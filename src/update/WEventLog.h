#pragma once
// The hidden window that keeps every line the updater logs, one row per line.
#include <QPointer>
#include <QWidget>

class QListWidget;

class WEventLog : public QWidget {
  Q_OBJECT
 public:
  static WEventLog* Get();   // the live window, or a new one built hidden
  static bool Exists();
  QListWidget* List = nullptr;
  void CheckVersion();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  WEventLog();
  void Layout();
  void CreateControls();
  void _CreateControls0();
  static QPointer<WEventLog> instance_;
};
