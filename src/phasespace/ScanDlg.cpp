#include "phasespace/ScanDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "numfields/ContainerNumEdit.h"
#include "numfields/EditNum.h"
#include "platform/Numbers.h"
#include "texts/SabirTarvelo.h"
#include "platform/Guard.h"

QPointer<ScanDlg> ScanDlg::instance_;

ScanDlg* ScanDlg::Get() {
  if (!instance_) instance_ = new ScanDlg();
  return instance_;
}

ScanDlg::ScanDlg() : QDialog(nullptr) {
  setObjectName(QStringLiteral("ScanDlg"));
  Layout();
  CreateControls();
}

void ScanDlg::Layout() {
  // A movable modal dialog without a close box; only its buttons close it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(QStringLiteral("Untitled"));
  setFixedSize(300, 396);
}

void ScanDlg::CreateControls() { _CreateControls0(); }

void ScanDlg::_CreateControls0() {
  PBOk = new QPushButton(QStringLiteral("Untitled"), this);
  PBOk->setObjectName(QStringLiteral("PBOk"));
  PBOk->setGeometry(20, 260, 80, 20);
  PBOk->setDefault(true);
  PBOk->setAutoDefault(true);

  PBCancel = new QPushButton(QStringLiteral("Untitled"), this);
  PBCancel->setObjectName(QStringLiteral("PBCancel"));
  PBCancel->setGeometry(200, 260, 80, 20);
  PBCancel->setAutoDefault(false);

  CCNSamples = new ContainerNumEdit(this);
  CCNSamples->setObjectName(QStringLiteral("CCNSamples"));
  CCNSamples->setGeometry(12, 144, 280, 55);
  CCNSamples->TextFieldWidth = 90;

  setTabOrder(PBOk, PBCancel);
  setTabOrder(PBCancel, CCNSamples->EF);

  connect(PBOk, &QPushButton::clicked, this, platform::Guarded([this] { PBOk_Action(); }));
  connect(PBCancel, &QPushButton::clicked, this, platform::Guarded([this] { PBCancel_Action(); }));
}

void ScanDlg::PBOk_Action() {
  IsOk = true;
  hide();
}

void ScanDlg::PBCancel_Action() {
  IsOk = false;
  hide();
}

void ScanDlg::Event_Activate() { Init(); }

void ScanDlg::Init() {
  EditNum* ef = CCNSamples->EF;
  ef->Value = static_cast<double>(NSamples);
  ef->Pas = 1.0;
  ef->HasMinimum = true;
  ef->MinValue = 2.0;
  ef->HasMaximum = true;
  ef->MaxValue = 51.0;
  ef->OnlyInteger = false;
  ef->SilentMode = true;
  ef->formatStr = QStringLiteral("##");
  ef->EditID = 11;
  CCNSamples->CTTitle->setText(SabirTarvelo::STAskNSamplesText);
  CCNSamples->CTUnit->setText(QString());
  CCNSamples->TextAlignment = 2;
  CCNSamples->Layout = 1;
  CCNSamples->TextFieldWidth = 90;
  CCNSamples->PaintRect = false;
  ef->InitField();
  CCNSamples->Resize();
  CCNSamples->move(platform::ToInt32((width() - CCNSamples->width()) / 2.0), 14);
  PBOk->move(PBOk->x(), CCNSamples->y() + CCNSamples->height() + 5);
  PBCancel->move(PBCancel->x(), PBOk->y());
  setFixedHeight(PBOk->y() + PBOk->height() + 20);
}

void ScanDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The first show activates the dialog.
  platform::AtEdge([this] { Event_Activate(); });
}

void ScanDlg::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isVisible() && isActiveWindow())
    platform::AtEdge([this] { Event_Activate(); });
}

void ScanDlg::closeEvent(QCloseEvent* e) {
  // No close box: the dialog is closed by its buttons only.
  e->ignore();
}

void ScanDlg::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    e->accept();   // Cancel does not answer Escape
    return;
  }
  QDialog::keyPressEvent(e);
}

void ScanDlg::reject() {
  // Escape and the window system's close request end nothing; the buttons do.
}
