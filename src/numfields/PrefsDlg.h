#pragma once
// The preferences dialog: the update check at start-up, the language of the interface
// (applied at once), the screen calibration (reference length and its unit) and the
// paper orientation, the application icon, OK and Cancel. App's Preferences command
// fills its properties, shows it modally and, when Ok, reads them back.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>

#include "numfields/ContainerNumEdit.h"
#include "numfields/DialogBase.h"

class PrefsDlg : public ActivatingDialog {
  Q_OBJECT
 public:
  // The live dialog, or a new hidden one whose opening has run.
  static PrefsDlg* Get();

  // Properties.
  bool Ok = false;
  double Longueur = 0.0;       // reference length, always in millimetres
  bool MayChange = false;      // unused
  int32_t Unit = 0;            // 0 millimetres, 1 inches
  int32_t Orientation = 0;     // 1 portrait, 2 landscape
  // The user picked a row of the language pop-up during this showing (the caller clears
  // it before each showing): even a row that gives back the language already held is a
  // choice of this user's, which OK makes this copy's own.
  bool LangagePicked = false;

  // Controls, in creation order.
  QGroupBox* GBScaling;
  QRadioButton* RBInch;
  QRadioButton* RBmm;
  QFrame* Line1;
  QPushButton* PBOk;
  QPushButton* PBCancel;
  QComboBox* PPLangage;
  QLabel* STLangage;
  QLabel* STOrientation;
  QCheckBox* CBPortrait;
  QCheckBox* CBLandscape;
  ImageWell* ImageWell1;
  ContainerNumEdit* NEditA;
  QCheckBox* CBUpdAtStart;

  void RBInch_Action();
  void RBmm_Action();
  void PBOk_Action();
  void PBCancel_Action();
  void PPLangage_Change(int row);
  void CBPortrait_Action();
  void CBLandscape_Action();
  void Event_Open();
  void Event_Activate() override;
  void Init();
  void SelectUnit();
  void FixeLangage();
  void CallValueChange(int32_t editID);

 public slots:
  // Escape presses Cancel.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  PrefsDlg();
  // The length field's value as the dialog last filled it, to tell an edit from none.
  double shownLength_ = 0.0;
  static QPointer<PrefsDlg> instance_;
};
