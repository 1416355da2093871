#pragma once
// An update dialog that works without the update checker: at every activation it
// fetches the page at WebAdress (never rendered or run), shows the progress, blinks a
// please-wait label and asks after sixteen ticks whether the search should go on.
// The buttons close it and leave the answer in IsOk.
#include <QDialog>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <cstdint>

class QLabel;
class QNetworkAccessManager;
class QProgressBar;
class QPushButton;
class QTimer;

class UpdateDlg : public QDialog {
  Q_OBJECT
 public:
  static UpdateDlg* Get();   // the live dialog, or a new one built hidden
  static bool Exists();

  // Properties.
  bool NoError = false;
  QString ActualVersion;
  bool VersionFound = false;
  QString LastVersion;
  QString WebAdress;
  int32_t result = 0;
  bool IsOk = false;
  bool MsgAlreadyPublished = false;
  bool MsgBAlreadyPublished = false;
  int32_t NumberOfTry = 0;

  // Controls (the page fetcher stands where the hidden web view was).
  QPushButton* PBNo = nullptr;
  QPushButton* PBYes = nullptr;
  QPushButton* PBOk = nullptr;
  QLabel* STProgramIsUpdate = nullptr;
  QProgressBar* ProgBarURL = nullptr;
  QPushButton* PBAbort = nullptr;
  QTimer* TimerUpdate = nullptr;

  // Handlers.
  void HTMLViewer1_DocumentComplete(const QString& url);
  void HTMLViewer1_Error(int32_t errorNumber, const QString& errorMessage);
  void HTMLViewer1_TitleChanged(const QString& title);
  void HTMLViewer1_DocumentProgressChanged(const QString& url, int32_t percentageComplete);
  void PBNo_Action();
  void PBYes_Action();
  void PBOk_Action();
  void PBAbort_Action();
  void TimerUpdate_Action();
  void Event_Activate();
  void Event_Open();

  bool IsVersionLessThan(const QString& first, const QString& second);
  void CheckVersion();
  void DoAbort();

  // Tests: the timer's period (1000 ms in the program).
  static void SetTimerPeriodForTests(int ms);
  QNetworkReply* PendingFetch() const;

 public slots:
  void reject() override;

 protected:
  void changeEvent(QEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  UpdateDlg();
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void LoadPage(const QString& address);
  void StopSearch();
  void CancelFetch();
  // Every button ends the dialog the same way; only the answer left in IsOk differs.
  void Finish(bool ok);
  // Shows one of the dialog's own message boxes (text alone, or with code and title).
  int OwnMessage(const QString& text, int code, const QString& title, bool textOnly);
  QNetworkAccessManager* net_ = nullptr;
  QPointer<QNetworkReply> reply_;
  bool inOwnMessage_ = false;
  bool ownMessageClosed_ = false;   // the next activation is the return from our own box
  static QPointer<UpdateDlg> instance_;
  static int timerPeriod_;
};
