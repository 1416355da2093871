#pragma once
// The about box: icon, local IP address, version, copyright, description, the site
// and mail links, the system's version and name, and an OK button. Its texts and the
// lower half of its layout are refreshed every time it opens or is activated.
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QString>

class QPushButton;
class QTextEdit;

// A label that reports the mouse going down on it, entering and leaving it.
class LinkLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void MouseDown(int x, int y);
  void MouseEnter();
  void MouseExit();
 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
};

class AboutDlg : public QDialog {
  Q_OBJECT
 public:
  // The live about box, or a new one built hidden (its constructor steps and Open).
  static AboutDlg* Get();
  // True while a box exists (it is gone once closed with its close box).
  static bool Exists();

  void ShowModal();   // returns when the OK button hides the box
  void Hide() { hide(); }
  void Init();

  // Controls, in creation (tab) order.
  QPushButton* PBOk = nullptr;
  QLabel* STCopyright = nullptr;
  QLabel* STVersion = nullptr;
  QLabel* STLocalIP = nullptr;
  QLabel* ImageWell1 = nullptr;
  QLabel* STUpdate = nullptr;
  LinkLabel* STURL = nullptr;
  QTextEdit* EFAbout = nullptr;
  QLabel* STemailTo = nullptr;
  LinkLabel* STmailName = nullptr;
  QLabel* STSystem = nullptr;
  QLabel* STSystemName = nullptr;

  // Event handlers.
  void PBOk_Action();
  bool STURL_MouseDown(int x, int y);
  bool STmailName_MouseDown(int x, int y);
  void STURL_MouseEnter();
  void STURL_MouseExit();
  void STmailName_MouseEnter();
  void STmailName_MouseExit();
  void STSystem_Open();
  void STSystemName_Open();
  void Event_Open();
  void Event_Activate();

 protected:
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  AboutDlg();
  void Layout();
  void CreateControls();
  void _CreateControls0();
  static QPointer<AboutDlg> instance_;
};
