#pragma once
// The parameters dialog: the physical, numerical and graphical parameters of the
// simulation in nine labelled numeric fields, the dot colour swatch, the picture of the
// equation, OK and Cancel. App::AskParams fills its properties, shows it modally and,
// when IsOk, reads each field's EF->Value and DotColor back.
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <cstdint>

#include "numfields/ContainerNumEdit.h"
#include "numfields/DialogBase.h"

class ParamDlg : public ActivatingDialog {
  Q_OBJECT
 public:
  // The live dialog, or a new hidden one whose opening has run.
  static ParamDlg* Get();

  // Properties.
  bool IsOk = false;
  double Omega = 0.0;
  int32_t NPas = 0;
  double Epsilon = 0.0;
  double Position = 0.0;
  double Vitesse = 0.0;
  double TMax = 0.0;
  double VMax = 0.0;
  int32_t DotSize = 0;
  QColor DotColor = QColor(0, 0, 0);
  double Vmin = 0.0;

  // Controls, in creation order.
  ImageWell* ImgDuffing;
  QPushButton* PBOk;
  QPushButton* PBCancel;
  QGroupBox* GBPhysic;
  ContainerNumEdit* COmega;
  ContainerNumEdit* CEpsilon;
  ContainerNumEdit* CPosition;
  ContainerNumEdit* CVitesse;
  QGroupBox* GBNumeric;
  ContainerNumEdit* CPas;
  ContainerNumEdit* CTmax;
  QGroupBox* GBGraphic;
  ContainerNumEdit* CVmax;
  ContainerNumEdit* CDotSize;
  ColorRect* RectColor;
  QLabel* STDotColor;
  ContainerNumEdit* CVMin;

  // The nine fields from the top of the dialog down, as Init stacks them.
  std::array<ContainerNumEdit*, 9> FieldsOnScreen() const;

  void PBOk_Action();
  // Commits every field; false (the dialog stays open on the field concerned) when a
  // text was refused or corrected, or the velocity bounds are not in order.
  bool CommitFields();
  void PBCancel_Action();
  bool RectColor_MouseDown(int32_t x, int32_t y);
  void Event_Activate() override;
  void Event_Open();
  void Init();

 public slots:
  // Escape never dismisses this dialog: no key presses Cancel.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  ParamDlg();
  static QPointer<ParamDlg> instance_;
};
