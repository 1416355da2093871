#pragma once
// The scan dialog: the number of samples per axis of a grid scan (2 .. 51), OK and
// Cancel. Filled and read back by App::AskScan.
#include <QDialog>
#include <QPointer>
#include <cstdint>

class QPushButton;
class ContainerNumEdit;

class ScanDlg : public QDialog {
  Q_OBJECT
 public:
  static ScanDlg* Get();        // the single dialog, made hidden on first use

  void Layout();
  void CreateControls();
  void _CreateControls0();

  QPushButton* PBOk = nullptr;
  QPushButton* PBCancel = nullptr;
  ContainerNumEdit* CCNSamples = nullptr;

  void PBOk_Action();
  void PBCancel_Action();
  void Event_Activate();
  void Init();

  bool IsOk = false;
  double Xmax = 0.0;
  double Vmax = 0.0;
  int32_t NSamples = 0;
  double XMin = 0.0;
  double Vmin = 0.0;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;

 private:
  ScanDlg();
  static QPointer<ScanDlg> instance_;
};
