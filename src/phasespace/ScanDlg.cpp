#include "phasespace/ScanDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "numfields/ContainerNumEdit.h"
#include "numfields/EditNum.h"
#include "platform/Numbers.h"
#include "texts/SabirBasic.h"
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
  // A click on a button leaves the focus in the field: OK checks the field itself, and
  // Cancel must not first complain about a text it throws away.
  PBOk->setFocusPolicy(Qt::TabFocus);
  PBCancel->setFocusPolicy(Qt::TabFocus);

  CCNSamples = new ContainerNumEdit(this);
  CCNSamples->setObjectName(QStringLiteral("CCNSamples"));
  CCNSamples->setGeometry(12, 144, 280, 55);
  CCNSamples->TextFieldWidth = 90;

  // Keyboard order as on screen: the field above, then the buttons below it.
  setTabOrder(CCNSamples->EF, PBOk);
  setTabOrder(PBOk, PBCancel);

  connect(PBOk, &QPushButton::clicked, this, platform::Guarded([this] { PBOk_Action(); }));
  connect(PBCancel, &QPushButton::clicked, this, platform::Guarded([this] { PBCancel_Action(); }));
}

void ScanDlg::PBOk_Action() {
  // The number shown is the number used: a text that does not stand keeps the dialog
  // open on the field, its message shown.
  EditNum* ef = CCNSamples->EF;
  if (EditNum::NeedsAttention(ef->Commit())) {
    ef->TakeFocusBack();
    return;
  }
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
  ef->OnlyInteger = true;    // a number of samples is whole: shown exactly as used
  ef->SilentMode = false;   // a correction is told, in the language of the interface
  ef->Langage = SabirBasic::Langage;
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
  if (e->spontaneous()) return;
  // Each showing activates the dialog, and typing goes straight into the field, its
  // text selected. Coming back to the front (after a message or another program) is no
  // new showing: it keeps what the user typed.
  platform::AtEdge([this] {
    Event_Activate();
    CCNSamples->EF->TakeFocusBack();
  });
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
