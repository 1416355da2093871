#include "numfields/PrefsDlg.h"

#include <QCloseEvent>
#include <QFont>

#include "app/BundleResources.h"
#include "platform/Numbers.h"
#include "texts/AutoLangModule.h"
#include "texts/SabirBasic.h"
#include "platform/Guard.h"

QPointer<PrefsDlg> PrefsDlg::instance_;

namespace {

constexpr double kMMPerInch = 25.4;

template <typename W>
W* Sized(W* w, int pixels) {
  QFont f = w->font();
  f.setPixelSize(pixels);
  w->setFont(f);
  return w;
}

int32_t CentredIn(int32_t space, int32_t width) {
  return platform::ToInt32(static_cast<double>(space - width) / 2.0);
}

// The length field holds `mm` in the unit it shows, with that unit's bounds (50 to
// 200 mm), step and pattern.
void SetLengthUnit(EditNum* ef, bool inches, double mm) {
  ef->HasMinimum = true;
  ef->MinValue = inches ? 50.0 / kMMPerInch : 50.0;
  ef->HasMaximum = true;
  ef->MaxValue = inches ? 200.0 / kMMPerInch : 200.0;
  ef->Pas = inches ? 0.01 : 0.5;
  ef->formatStr = inches ? QStringLiteral("###.00") : QStringLiteral("###.0");
  ef->Value = inches ? mm / kMMPerInch : mm;
}

}  // namespace

PrefsDlg* PrefsDlg::Get() {
  if (!instance_) {
    // Kept before the opening runs: the opening fills the language pop-up, whose
    // helpers reach the dialog through this accessor.
    instance_ = new PrefsDlg();
    instance_->Event_Open();
  }
  return instance_;
}

PrefsDlg::PrefsDlg() {
  setObjectName(QStringLiteral("PrefsDlg"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QString::fromUtf8("Préférences"));
  resize(539, 282);
  constexpr int kTextSize = 11;

  GBScaling = Sized(new QGroupBox(QString::fromUtf8("Étalonnage de l'écran"), this), kTextSize);
  GBScaling->setObjectName(QStringLiteral("GBScaling"));
  GBScaling->setGeometry(14, 149, 512, 81);

  // The two unit buttons set each other; they are not grouped automatically.
  RBInch = Sized(new QRadioButton(QStringLiteral("Pouces"), this), kTextSize);
  RBInch->setObjectName(QStringLiteral("RBInch"));
  RBInch->setGeometry(158, 204, 100, 20);
  RBInch->setAutoExclusive(false);
  RBInch->setChecked(true);

  RBmm = Sized(new QRadioButton(QStringLiteral("mm"), this), kTextSize);
  RBmm->setObjectName(QStringLiteral("RBmm"));
  RBmm->setGeometry(304, 204, 60, 20);
  RBmm->setAutoExclusive(false);

  Line1 = new QFrame(this);
  Line1->setObjectName(QStringLiteral("Line1"));
  Line1->setGeometry(20, 200, 500, 1);
  Line1->setFrameShape(QFrame::NoFrame);
  Line1->setAutoFillBackground(true);
  {
    QPalette pal = Line1->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      pal.setColor(group, QPalette::Window, QColor(0xFF, 0x00, 0x00));
    Line1->setPalette(pal);
  }
  Line1->setEnabled(false);

  PBOk = Sized(new QPushButton(QStringLiteral("Ok"), this), kTextSize);
  PBOk->setObjectName(QStringLiteral("PBOk"));
  PBOk->setGeometry(132, 242, 80, 20);
  PBOk->setDefault(true);

  PBCancel = Sized(new QPushButton(QStringLiteral("Cancel"), this), kTextSize);
  PBCancel->setObjectName(QStringLiteral("PBCancel"));
  PBCancel->setGeometry(308, 242, 80, 20);
  PBCancel->setAutoDefault(false);
  // A click on a button leaves the focus in the length field: OK checks the field
  // itself, and Cancel must not first complain about a text it throws away.
  PBOk->setFocusPolicy(Qt::TabFocus);
  PBCancel->setFocusPolicy(Qt::TabFocus);

  PPLangage = Sized(new QComboBox(this), kTextSize);
  PPLangage->setObjectName(QStringLiteral("PPLangage"));
  PPLangage->setGeometry(245, 68, 80, 20);

  STLangage = Sized(new QLabel(QStringLiteral("Choix du langage"), this), kTextSize);
  STLangage->setObjectName(QStringLiteral("STLangage"));
  STLangage->setGeometry(235, 44, 100, 20);
  STLangage->setAlignment(Qt::AlignCenter);
  STLangage->setAutoFillBackground(true);

  STOrientation = Sized(new QLabel(QStringLiteral("Orientation du papier"), this), kTextSize);
  STOrientation->setObjectName(QStringLiteral("STOrientation"));
  STOrientation->setGeometry(35, 44, 132, 20);
  STOrientation->setAlignment(Qt::AlignCenter);
  STOrientation->setAutoFillBackground(true);

  CBPortrait = Sized(new QCheckBox(QStringLiteral("Portrait"), this), kTextSize);
  CBPortrait->setObjectName(QStringLiteral("CBPortrait"));
  CBPortrait->setGeometry(51, 68, 100, 20);

  CBLandscape = Sized(new QCheckBox(QStringLiteral("Paysage"), this), kTextSize);
  CBLandscape->setObjectName(QStringLiteral("CBLandscape"));
  CBLandscape->setGeometry(51, 93, 100, 20);

  ImageWell1 = new ImageWell(this);
  ImageWell1->setObjectName(QStringLiteral("ImageWell1"));
  ImageWell1->setGeometry(376, 14, 128, 128);
  ImageWell1->SetImage(Icon128().get());

  NEditA = new ContainerNumEdit(this);
  NEditA->setObjectName(QStringLiteral("NEditA"));
  NEditA->setGeometry(105, 88, 252, 55);
  NEditA->TextFieldWidth = 90;

  CBUpdAtStart = new QCheckBox(QStringLiteral("Sans_titre"), this);
  CBUpdAtStart->setObjectName(QStringLiteral("CBUpdAtStart"));
  CBUpdAtStart->setGeometry(58, 14, 306, 20);

  // Only the user's actions reach the handlers: clicked and activated are not raised
  // when the program sets a state or refills the pop-up.
  connect(RBInch, &QRadioButton::clicked, this, platform::Guarded([this] { RBInch_Action(); }));
  connect(RBmm, &QRadioButton::clicked, this, platform::Guarded([this] { RBmm_Action(); }));
  connect(PBOk, &QPushButton::clicked, this, platform::Guarded([this] { PBOk_Action(); }));
  connect(PBCancel, &QPushButton::clicked, this, platform::Guarded([this] { PBCancel_Action(); }));
  connect(PPLangage, &QComboBox::activated, this,
          [this](int row) { platform::AtEdge([&] { PPLangage_Change(row); }); });
  connect(CBPortrait, &QCheckBox::clicked, this, platform::Guarded([this] { CBPortrait_Action(); }));
  connect(CBLandscape, &QCheckBox::clicked, this, platform::Guarded([this] { CBLandscape_Action(); }));

  // Keyboard order: from the top of the dialog down as Init places the controls (hidden
  // ones are passed over), the length field alone for its control; the buttons last.
  const QList<QWidget*> chain = {CBUpdAtStart, PPLangage, CBPortrait, CBLandscape, NEditA->EF,
                                 RBInch,       RBmm,      PBOk,       PBCancel};
  for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void PrefsDlg::RBInch_Action() {
  RBmm->setChecked(!RBInch->isChecked());
  SelectUnit();
}

void PrefsDlg::RBmm_Action() {
  RBInch->setChecked(!RBmm->isChecked());
  SelectUnit();
}

void PrefsDlg::SelectUnit() {
  // The field holds the length in the unit it shows, with bounds and a step for that
  // unit, so that OK converts only what the user entered.
  EditNum* ef = NEditA->EF;
  const bool inches = !RBmm->isChecked();
  SetLengthUnit(ef, inches, Longueur);
  ef->SetText(platform::Format(ef->Value, ef->formatStr));
  NEditA->CTUnit->setText(inches ? SabirBasic::InInchesUnits : SabirBasic::InMMUnits);
  Unit = inches ? 1 : 0;
  ef->LastOkStr = ef->Text();
  shownLength_ = ef->Value;
}

void PrefsDlg::PBOk_Action() {
  // The length shown is the length used: a text that does not stand keeps the dialog
  // open on the field, its message shown.
  if (EditNum::NeedsAttention(NEditA->EF->Commit())) {
    NEditA->EF->TakeFocusBack();
    return;
  }
  Ok = true;
  // The length is taken back only when the user changed it: an unedited field gives
  // Longueur back exactly as it came in, whatever the unit.
  const double v = NEditA->EF->Value;
  if (v != shownLength_) {
    if (Unit == 0) Longueur = v;
    else if (Unit == 1) Longueur = v * kMMPerInch;
  }
  done(QDialog::Accepted);
}

void PrefsDlg::PBCancel_Action() {
  Ok = false;
  done(QDialog::Rejected);
}

void PrefsDlg::reject() { PBCancel_Action(); }

void PrefsDlg::closeEvent(QCloseEvent* e) {
  e->ignore();
  platform::AtEdge([this] { PBCancel_Action(); });
}

void PrefsDlg::PPLangage_Change(int row) {
  if (row == 0) {
    AutoLangModule::Automatic = true;
    SabirBasic::Langage = platform::ToInt32(platform::Val(AutoLangModule::kAutoLangage()));
  } else if (row == 1 || row == 2) {
    AutoLangModule::Automatic = false;
    SabirBasic::Langage = row - 1;
  } else {
    return;
  }
  LangagePicked = true;
  FixeLangage();
}

void PrefsDlg::FixeLangage() {
  SabirBasic::SetLangage();
  setWindowTitle(SabirBasic::PrefsDlgTitle);
  GBScaling->setTitle(SabirBasic::GBScalingCaption);
  NEditA->CTTitle->setText(SabirBasic::STAskLenghtText);
  STLangage->setText(SabirBasic::STLangageText);
  RBmm->setText(SabirBasic::MMUnits);
  RBInch->setText(SabirBasic::InchesUnits);
  AutoLangModule::SetPrefsLangage(PPLangage);
  STOrientation->setText(SabirBasic::STOrientationText);
  CBPortrait->setText(SabirBasic::CBOrientationPortrait);
  CBLandscape->setText(SabirBasic::CBOrientationLandscape);
}

void PrefsDlg::CBPortrait_Action() {
  Orientation = CBPortrait->isChecked() ? 1 : 2;
  CBLandscape->setChecked(!CBPortrait->isChecked());
}

void PrefsDlg::CBLandscape_Action() {
  Orientation = CBLandscape->isChecked() ? 2 : 1;
  CBPortrait->setChecked(!CBLandscape->isChecked());
}

void PrefsDlg::Event_Open() { Init(); }
void PrefsDlg::Event_Activate() {
  // Coming back to the front (after a message or another program) keeps what the user
  // typed; only a new showing loads the properties.
  if (!Reactivating()) Init();
}
void PrefsDlg::CallValueChange(int32_t) {}

void PrefsDlg::Init() {
  EditNum* ef = NEditA->EF;
  // The length field, in the unit that it shows.
  SetLengthUnit(ef, Unit == 1, Longueur);
  ef->OnlyInteger = false;
  ef->SilentMode = false;   // a correction is told, in the language of the interface
  ef->Langage = SabirBasic::Langage;
  ef->EditID = 1;
  // Its labels and layout.
  NEditA->CTTitle->setText(SabirBasic::STAskLenghtText);
  NEditA->CTUnit->setText(QString::fromUtf8("(en pouces)"));
  NEditA->TextAlignment = 2;
  NEditA->Layout = 1;
  NEditA->TextFieldWidth = 90;
  NEditA->PaintRect = false;
  ef->InitField();
  shownLength_ = ef->Value;
  NEditA->Resize();
  NEditA->move(CentredIn(width(), NEditA->width()), 168);
  // Orientation.
  CBPortrait->setText(SabirBasic::CBOrientationPortrait);
  CBLandscape->setText(SabirBasic::CBOrientationLandscape);
  if (Orientation == 1) CBPortrait->setChecked(true);
  else CBLandscape->setChecked(true);
  // Language and captions.
  AutoLangModule::SetPrefsLangage(PPLangage);
  setWindowTitle(SabirBasic::PrefsDlgTitle);
  GBScaling->setTitle(SabirBasic::GBScalingCaption);
  NEditA->CTTitle->setText(SabirBasic::STAskLenghtText);
  STLangage->setText(SabirBasic::STLangageText);
  // Unit.
  if (Unit == 0) {
    NEditA->CTUnit->setText(SabirBasic::InMMUnits);
    RBmm->setText(SabirBasic::MMUnits);
    RBmm->setChecked(true);
    RBInch->setChecked(false);
  } else if (Unit == 1) {
    NEditA->CTUnit->setText(SabirBasic::InInchesUnits);
    RBInch->setText(SabirBasic::InchesUnits);
    RBmm->setChecked(false);
    RBInch->setChecked(true);
  }
  // What this program shows, centred left of the icon.
  STOrientation->hide();
  CBPortrait->hide();
  CBLandscape->hide();
  PPLangage->resize(120, PPLangage->height());
  for (QWidget* w : {static_cast<QWidget*>(STLangage), static_cast<QWidget*>(PPLangage),
                     static_cast<QWidget*>(CBUpdAtStart)})
    w->move(CentredIn(ImageWell1->x(), w->width()), w->y());
  CBUpdAtStart->move(CBUpdAtStart->x(), 14);
  CBUpdAtStart->show();
  // Standard heights; before the language is first applied they are still 0, and a
  // button is never made 0 pixels high.
  if (SabirBasic::PBStandardHeight > 0) {
    PBOk->resize(PBOk->width(), SabirBasic::PBStandardHeight);
    PBCancel->resize(PBCancel->width(), SabirBasic::PBStandardHeight);
  }
  if (SabirBasic::ProgBarStandardHeight > 0)
    PPLangage->resize(PPLangage->width(), SabirBasic::ProgBarStandardHeight);
}
