#include "numfields/ParamDlg.h"

#include <QCloseEvent>
#include <QFont>
#include <QShowEvent>

#include "app/BundleResources.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"
#include "platform/Guard.h"

QPointer<ParamDlg> ParamDlg::instance_;

namespace {

QFont SizedFont(const QWidget* w, int pixels) {
  QFont f = w->font();
  f.setPixelSize(pixels);
  return f;
}

// One row of the field set-up: where the field sits, its identifier, title, value,
// step, bounds, whole-number rule and format.
struct FieldSetup {
  ContainerNumEdit* field;
  QGroupBox* group;
  int32_t editID;
  const QString* title;
  const QString* unit;   // null: no unit
  double value;
  double step;
  double min;
  double max;
  bool onlyInteger;
  const char* format;
};

}  // namespace

ParamDlg* ParamDlg::Get() {
  if (!instance_) {
    instance_ = new ParamDlg();
    instance_->Event_Open();
  }
  return instance_;
}

ParamDlg::ParamDlg() {
  // A floating dialog without close, minimise or maximise button, centred on the screen.
  setObjectName(QStringLiteral("ParamDlg"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Untitled"));
  resize(320, 770);

  ImgDuffing = new ImageWell(this);
  ImgDuffing->setObjectName(QStringLiteral("ImgDuffing"));
  ImgDuffing->setGeometry(22, 668, 280, 50);
  ImgDuffing->SetImage(DuffingEqu().get());

  PBOk = new QPushButton(QStringLiteral("Ok"), this);
  PBOk->setObjectName(QStringLiteral("PBOk"));
  PBOk->setGeometry(27, 730, 80, 20);
  PBOk->setDefault(true);

  PBCancel = new QPushButton(QStringLiteral("Annuler"), this);
  PBCancel->setObjectName(QStringLiteral("PBCancel"));
  PBCancel->setGeometry(207, 730, 80, 20);
  PBCancel->setAutoDefault(false);   // no key presses it
  // A click on a button leaves the focus in the field being edited: OK checks every
  // field itself, and Cancel must not first complain about a text it throws away.
  PBOk->setFocusPolicy(Qt::TabFocus);
  PBCancel->setFocusPolicy(Qt::TabFocus);

  auto makeGroup = [this](const char* name, const char* caption, int top, int height) {
    auto* gb = new QGroupBox(QString::fromUtf8(caption), this);
    gb->setObjectName(QString::fromLatin1(name));
    gb->setFont(SizedFont(gb, 10));
    gb->setGeometry(30, top, 260, height);
    return gb;
  };
  // Every control lies on the window itself, so that its position is in the window's
  // coordinates also inside a group box; the boxes are made first and stay underneath.
  auto makeField = [this](const char* name, int left, int top, int width) {
    auto* c = new ContainerNumEdit(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(left, top, width, 55);
    c->TextFieldWidth = 90;
    return c;
  };

  GBPhysic = makeGroup("GBPhysic", "Physical parameters", 14, 290);
  COmega = makeField("COmega", 60, 33, 180);
  CEpsilon = makeField("CEpsilon", 60, 107, 180);
  CPosition = makeField("CPosition", 60, 174, 180);
  CVitesse = makeField("CVitesse", 60, 241, 180);
  GBNumeric = makeGroup("GBNumeric", "Numeric parameters", 316, 152);
  CPas = makeField("CPas", 40, 339, 180);
  CTmax = makeField("CTmax", 40, 406, 180);
  GBGraphic = makeGroup("GBGraphic", "Graphic parameters", 473, 177);
  CVmax = makeField("CVmax", 50, 499, 180);
  CDotSize = makeField("CDotSize", 60, 555, 180);

  RectColor = new ColorRect(this);
  RectColor->setObjectName(QStringLiteral("RectColor"));
  RectColor->setGeometry(165, 622, 100, 20);
  RectColor->SetFillColor(QColor(0xFF, 0x00, 0x00));

  STDotColor = new QLabel(QString::fromUtf8("Couleur des points"), this);
  STDotColor->setObjectName(QStringLiteral("STDotColor"));
  STDotColor->setGeometry(36, 622, 124, 20);
  STDotColor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  STDotColor->setAutoFillBackground(true);

  CVMin = makeField("CVMin", 60, 702, 186);

  connect(PBOk, &QPushButton::clicked, this, platform::Guarded([this] { PBOk_Action(); }));
  connect(PBCancel, &QPushButton::clicked, this, platform::Guarded([this] { PBCancel_Action(); }));
  connect(RectColor, &ColorRect::MouseDown, this,
          [this](int x, int y) { platform::AtEdge([&] { RectColor_MouseDown(x, y); }); });

  // Keyboard order: Tab goes from field to field in the order on screen (as Init stacks
  // them), then to the buttons below; the arrows and the swatch take no keyboard focus.
  QList<QWidget*> chain;
  for (ContainerNumEdit* c : FieldsOnScreen()) chain << c->EF;
  chain << PBOk << PBCancel;
  for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

std::array<ContainerNumEdit*, 9> ParamDlg::FieldsOnScreen() const {
  return {COmega, CEpsilon, CPosition, CVitesse, CTmax, CPas, CVmax, CVMin, CDotSize};
}

void ParamDlg::PBOk_Action() {
  if (!CommitFields()) return;
  IsOk = true;
  done(QDialog::Accepted);
}

bool ParamDlg::CommitFields() {
  // In the order on screen; the first field whose text does not stand as typed keeps
  // the dialog open, focused with its text selected, its message already shown.
  for (ContainerNumEdit* c : FieldsOnScreen()) {
    if (EditNum::NeedsAttention(c->EF->Commit())) {
      c->EF->TakeFocusBack();
      return false;
    }
  }
  if (!(CVmax->EF->Value > CVMin->EF->Value)) {
    platform::MsgBox(SabirTarvelo::StrVMaxAboveVMin, platform::kMsgCaution,
                     SabirBasic::Warning + QStringLiteral(" !"));
    CVmax->EF->TakeFocusBack();
    return false;
  }
  return true;
}

void ParamDlg::PBCancel_Action() {
  IsOk = false;
  done(QDialog::Rejected);
}

bool ParamDlg::RectColor_MouseDown(int32_t, int32_t) {
  QColor working = DotColor;
  if (const auto picked = platform::PickColor(QStringLiteral("Select a Color"), working)) {
    working = *picked;
    RectColor->SetFillColor(working);
    DotColor = working;
  }
  return false;
}

void ParamDlg::Event_Activate() {
  IsOk = false;
  // Coming back to the front (after the colour picker or a message) keeps what the
  // user has typed; only a new showing loads the properties.
  if (!Reactivating()) Init();
}

void ParamDlg::Event_Open() { Init(); }

void ParamDlg::reject() {}

void ParamDlg::closeEvent(QCloseEvent* e) {
  // There is no close box; a close asked for by the window system counts as Cancel
  // only while Cancel is offered.
  e->ignore();
  if (!PBCancel->isHidden()) platform::AtEdge([this] { PBCancel_Action(); });
}

void ParamDlg::showEvent(QShowEvent* e) {
  ActivatingDialog::showEvent(e);
  if (e->spontaneous()) return;
  // Centred on the main screen at the height that the activation has just given it.
  const QRect area = platform::ScreenAvailableArea();
  if (area.isValid())
    move(area.x() + (area.width() - frameGeometry().width()) / 2,
         area.y() + (area.height() - frameGeometry().height()) / 2);
  // Typing goes to the first field, its text selected, rather than to a button.
  COmega->EF->setFocus(Qt::OtherFocusReason);
}

void ParamDlg::Init() {
  constexpr int32_t kGroupTop = 14, kGroupLeft = 30, kGap = 5, kFirstFieldOffset = 32;
  constexpr int32_t kBottomMargin = 20;

  GBPhysic->move(kGroupLeft, kGroupTop);
  GBNumeric->move(kGroupLeft, GBNumeric->y());
  GBGraphic->move(kGroupLeft, GBGraphic->y());

  // Omega's minimum lies just above 0, at the smallest value its format shows: an Omega
  // of 0 would make the time step 6.2831853 / Omega / NPas infinite.
  const FieldSetup rows[] = {
      {COmega, GBPhysic, 2, &SabirTarvelo::STAskOmegaText, nullptr, Omega, 0.01, 0.01, 10, false, "###.00"},
      {CEpsilon, GBPhysic, 3, &SabirTarvelo::STAskEpsilonText, nullptr, Epsilon, 0.01, 0, 10, false, "###.00"},
      {CPosition, GBPhysic, 5, &SabirTarvelo::STAskPositionText, nullptr, Position, 0.01, -10, 10, false, "+##.00"},
      {CVitesse, GBPhysic, 6, &SabirTarvelo::STAskVitesseText, nullptr, Vitesse, 0.01, -10, 10, false, "+##.00"},
      {CTmax, GBNumeric, 7, &SabirTarvelo::STAskTmaxText, &SabirTarvelo::StrPeriod, TMax, 1, 1, 10000, true, "####"},
      {CPas, GBNumeric, 4, &SabirTarvelo::STAskPasText, nullptr, static_cast<double>(NPas), 1, 10, 1000, true, "####"},
      {CVmax, GBGraphic, 8, &SabirTarvelo::STAskVmaxText, nullptr, VMax, 0.01, 0.1, 1000, false, "####.00"},
      {CVMin, GBGraphic, 15, &SabirTarvelo::STAskVminText, nullptr, Vmin, 0.01, -1000, -0.1, false, "+###.00"},
      {CDotSize, GBGraphic, 14, &SabirTarvelo::STAskDotSizeText, nullptr, static_cast<double>(DotSize), 1, 1, 10, true, "##"},
  };

  const ContainerNumEdit* previous = nullptr;
  for (const FieldSetup& r : rows) {
    ContainerNumEdit* c = r.field;
    EditNum* ef = c->EF;
    ef->Value = r.value;
    ef->Pas = r.step;
    ef->HasMinimum = true;
    ef->MinValue = r.min;
    ef->HasMaximum = true;
    ef->MaxValue = r.max;
    ef->OnlyInteger = r.onlyInteger;
    // A correction is always told, in the language of the interface.
    ef->SilentMode = false;
    ef->Langage = SabirBasic::Langage;
    ef->formatStr = QString::fromLatin1(r.format);
    ef->EditID = r.editID;
    c->CTTitle->setText(*r.title);
    c->CTUnit->setText(r.unit ? *r.unit : QString());
    c->TextAlignment = 2;
    c->Layout = 1;
    c->TextFieldWidth = 90;
    c->PaintRect = false;
    ef->InitField();
    c->Resize();

    QGroupBox* gb = r.group;
    const int32_t left = platform::ToInt32(static_cast<double>(gb->x()) +
                                           static_cast<double>(gb->width() - c->width()) / 2.0);
    const bool firstOfGroup = !previous || previous == CVitesse || previous == CPas;
    const int32_t top = firstOfGroup ? gb->y() + kFirstFieldOffset
                                     : previous->y() + previous->height() + kGap;
    c->move(left, top);

    // Close a group after its last field and chain the next group box below it.
    if (c == CVitesse || c == CPas) {
      gb->resize(gb->width(), c->y() + c->height() + kGap - gb->y());
      QGroupBox* next = (c == CVitesse) ? GBNumeric : GBGraphic;
      next->move(next->x(), gb->y() + gb->height() + kGap);
    }
    previous = c;
  }

  STDotColor->move(STDotColor->x(), CDotSize->y() + CDotSize->height() + kGap);
  RectColor->move(RectColor->x(), STDotColor->y());
  RectColor->SetFillColor(DotColor);
  GBGraphic->resize(GBGraphic->width(), RectColor->y() + RectColor->height() + kGap - GBGraphic->y());
  ImgDuffing->move(ImgDuffing->x(), STDotColor->y() + STDotColor->height() + kGap);
  PBOk->move(PBOk->x(), ImgDuffing->y() + ImgDuffing->height() + kGap);
  PBCancel->move(PBCancel->x(), PBOk->y());
  SetHeight(PBOk->y() + PBOk->height() + kBottomMargin);
}
