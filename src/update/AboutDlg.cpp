/*
 * Builds the about box as a single instance that outlives its hiding and is rebuilt only after
 * being closed. The constructor sets the window and creates the controls at fixed positions. Get
 * then fills the system labels and runs Init, which Event_Activate runs again on every show and
 * activation to refresh the texts and restack the lower controls. The link labels turn mouse
 * presses into opening the site or mail address, and hovering changes their cursor.
 */
#include "update/AboutDlg.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>

#include "app/App.h"
#include "app/BundleResources.h"
#include "platform/Seams.h"
#include "texts/SabirBasic.h"
#include "platform/Guard.h"

// A QPointer, so it becomes null once closeEvent's deleteLater has destroyed the box, and the next
// Get builds a fresh one.
QPointer<AboutDlg> AboutDlg::instance_;

// The base handler runs first. The emitted point is in the label's own coordinates.
void LinkLabel::mousePressEvent(QMouseEvent* e) {
  QLabel::mousePressEvent(e);
  const QPoint p = e->position().toPoint();
  emit MouseDown(p.x(), p.y());
}

void LinkLabel::enterEvent(QEnterEvent* e) {
  QLabel::enterEvent(e);
  emit MouseEnter();
}

void LinkLabel::leaveEvent(QEvent* e) {
  QLabel::leaveEvent(e);
  emit MouseExit();
}

namespace {

// Brace-initialised as {} for the plain 11-pixel black labels, {11, true} for the two links and
// {12, false} for the system labels.
struct LabelStyle {
  int size = 11;
  bool link = false;   // blue and underlined
};

void StyleLabel(QLabel* l, const QString& name, const QString& text, QRect geometry,
                LabelStyle style) {
  l->setObjectName(name);
  QFont f = l->font();
  f.setPixelSize(style.size);
  f.setUnderline(style.link);
  l->setFont(f);
  l->setText(text);
  l->setGeometry(geometry);
  l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  // Plain text, so a translated string is never read as markup.
  l->setTextFormat(Qt::PlainText);
  l->setTextInteractionFlags(Qt::NoTextInteraction);
  l->setAutoFillBackground(true);   // not transparent
  QPalette p = l->palette();
  // Blue marks the two clickable labels; every other label is black.
  p.setColor(QPalette::WindowText, style.link ? QColor(0, 0, 255) : QColor(0, 0, 0));
  l->setPalette(p);
}

}  // namespace

AboutDlg::AboutDlg() : QDialog(nullptr) {
  Layout();
  CreateControls();
}

// The system labels are filled only here, once per box, while Init reruns on every activation.
AboutDlg* AboutDlg::Get() {
  if (!instance_) {
    auto* box = new AboutDlg();
    instance_ = box;
    // Built once for the life of the window: the system labels, then the window's Open.
    box->STSystem_Open();
    box->STSystemName_Open();
    box->Event_Open();
  }
  return instance_;
}

bool AboutDlg::Exists() { return !instance_.isNull(); }

void AboutDlg::Layout() {
  setObjectName(QStringLiteral("AboutDlg"));
  // A placeholder: Init replaces the title with SabirBasic::AboutItemText() before the box is
  // first shown.
  setWindowTitle(QString::fromUtf8("À propos"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
  setModal(true);
  setFixedSize(342, 527);
  // OK only hides the box, which lives on for the next About command. The close box
  // ends it (closeEvent); the next About command then builds a new one.
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void AboutDlg::CreateControls() { _CreateControls0(); }

void AboutDlg::_CreateControls0() {
  PBOk = new QPushButton(QStringLiteral("Ok"), this);
  PBOk->setObjectName(QStringLiteral("PBOk"));
  {
    QFont f = PBOk->font();
    f.setPixelSize(11);
    PBOk->setFont(f);
  }
  PBOk->setGeometry(131, 487, 80, 20);
  PBOk->setDefault(true);
  connect(PBOk, &QPushButton::clicked, this, platform::Guarded([this] { PBOk_Action(); }));

  // Placeholder texts that Init overwrites before the box is shown.
  const QString untitled = QStringLiteral("Sans_titre");
  STCopyright = new QLabel(this);
  StyleLabel(STCopyright, QStringLiteral("STCopyright"), untitled, {20, 200, 302, 20}, {});
  STVersion = new QLabel(this);
  StyleLabel(STVersion, QStringLiteral("STVersion"), untitled, {20, 178, 302, 20}, {});
  STLocalIP = new QLabel(this);
  StyleLabel(STLocalIP, QStringLiteral("STLocalIP"), untitled, {20, 155, 302, 20}, {});

  ImageWell1 = new QLabel(this);
  ImageWell1->setObjectName(QStringLiteral("ImageWell1"));
  // Without a usable icon the well stays empty but keeps its 128-pixel square.
  if (const std::shared_ptr<QImage> icon = Icon128(); icon && !icon->isNull())
    ImageWell1->setPixmap(QPixmap::fromImage(*icon));
  ImageWell1->setGeometry(107, 15, 128, 128);
  ImageWell1->setAlignment(Qt::AlignCenter);
  ImageWell1->setFocusPolicy(Qt::TabFocus);

  STUpdate = new QLabel(this);
  StyleLabel(STUpdate, QStringLiteral("STUpdate"),
             QString::fromUtf8("Pour les mises à jour visiter le site:"), {41, 335, 260, 20}, {});
  STURL = new LinkLabel(this);
  StyleLabel(STURL, QStringLiteral("STURL"), QStringLiteral("Quorvane"), {41, 357, 260, 20},
             {11, true});
  // The handler's boolean result is dropped here; the click only opens the address.
  connect(STURL, &LinkLabel::MouseDown, this, [this](int x, int y) { platform::AtEdge([&] { STURL_MouseDown(x, y); }); });
  connect(STURL, &LinkLabel::MouseEnter, this, platform::Guarded([this] { STURL_MouseEnter(); }));
  connect(STURL, &LinkLabel::MouseExit, this, platform::Guarded([this] { STURL_MouseExit(); }));

  EFAbout = new QTextEdit(this);
  EFAbout->setObjectName(QStringLiteral("EFAbout"));
  {
    QFont f = EFAbout->font();
    f.setPixelSize(11);
    EFAbout->setFont(f);
    QPalette p = EFAbout->palette();
    p.setColor(QPalette::Base, QColor(203, 252, 234));
    p.setColor(QPalette::Text, QColor(0, 0, 0));
    EFAbout->setPalette(p);
  }
  EFAbout->setGeometry(20, 234, 302, 89);
  EFAbout->setFrameShape(QFrame::StyledPanel);
  EFAbout->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  EFAbout->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  EFAbout->setLineWrapMode(QTextEdit::WidgetWidth);
  EFAbout->setAcceptRichText(true);
  // The description can be edited, but Init resets it to SabirBasic::AboutStr on every activation.
  EFAbout->setReadOnly(false);
  EFAbout->setTabChangesFocus(true);

  STemailTo = new QLabel(this);
  StyleLabel(STemailTo, QStringLiteral("STemailTo"),
             QStringLiteral("Anregungen und Anmerkungen schreiben Sie bitte an:"),
             {20, 376, 302, 20}, {});
  STmailName = new LinkLabel(this);
  StyleLabel(STmailName, QStringLiteral("STmailName"), QStringLiteral("Quorvane"),
             {41, 395, 260, 20}, {11, true});
  connect(STmailName, &LinkLabel::MouseDown, this,
          [this](int x, int y) { platform::AtEdge([&] { STmailName_MouseDown(x, y); }); });
  connect(STmailName, &LinkLabel::MouseEnter, this, platform::Guarded([this] { STmailName_MouseEnter(); }));
  connect(STmailName, &LinkLabel::MouseExit, this, platform::Guarded([this] { STmailName_MouseExit(); }));

  STSystem = new QLabel(this);
  StyleLabel(STSystem, QStringLiteral("STSystem"), QString(), {28, 419, 294, 20}, {12, false});
  STSystemName = new QLabel(this);
  StyleLabel(STSystemName, QStringLiteral("STSystemName"), QString(), {20, 440, 302, 20},
             {12, false});

  // Only these three controls are chained; the labels take no focus.
  setTabOrder(PBOk, ImageWell1);
  setTabOrder(ImageWell1, EFAbout);
}

// Runs at Open and at every activation, so a language change is picked up the next time the box
// comes forward.
void AboutDlg::Init() {
  STCopyright->setText(SabirBasic::STCopyrightText);
  setWindowTitle(SabirBasic::AboutItemText());
  STVersion->setText(SabirBasic::STVersionText + App::LongVersion());
  STLocalIP->setText(SabirBasic::STLocalIPText + QStringLiteral(":") + App::Get()->IPAdress);
  STUpdate->setText(SabirBasic::STUpdateText);
  EFAbout->setPlainText(SabirBasic::AboutStr);
  PBOk->setFixedHeight(SabirBasic::PBHeight);
  STemailTo->setVisible(true);
  STmailName->setVisible(true);
  STemailTo->setEnabled(true);
  STmailName->setEnabled(true);
  // The lower controls are restacked from STURL downward, since the texts above may change. With
  // STURL at 357: STemailTo 377, STmailName 395, STSystem 420, STSystemName 445, PBOk 477. With a
  // PBHeight of 20, the window is then 517 high.
  STemailTo->move(STemailTo->x(), STURL->y() + 20);
  STmailName->move(STmailName->x(), STemailTo->y() + 18);
  STSystem->move(STSystem->x(), STmailName->y() + STmailName->height() + 5);
  STSystemName->move(STSystemName->x(), STSystem->y() + STSystem->height() + 5);
  PBOk->move(PBOk->x(), STSystemName->y() + 32);
  // The fixed height of 527 set in Layout is replaced by one that fits the restacked controls.
  setFixedHeight(PBOk->y() + PBOk->height() + 20);
}

void AboutDlg::ShowModal() { platform::ShowModal(this); }

// Hiding, not closing, keeps instance_ alive for the next About command.
void AboutDlg::PBOk_Action() { hide(); }

bool AboutDlg::STURL_MouseDown(int, int) {
  // The open's result is ignored, so a failed open shows nothing.
  platform::OpenUrl(SabirBasic::QuorvSiteURL);   // the outcome is the system's
  return false;
}

bool AboutDlg::STmailName_MouseDown(int, int) {
  platform::OpenUrl(SabirBasic::QuorvSiteMail);
  return false;
}

void AboutDlg::STURL_MouseEnter() { STURL->setCursor(Qt::PointingHandCursor); }
void AboutDlg::STURL_MouseExit() { STURL->setCursor(Qt::ArrowCursor); }
void AboutDlg::STmailName_MouseEnter() { STmailName->setCursor(Qt::PointingHandCursor); }
void AboutDlg::STmailName_MouseExit() { STmailName->setCursor(Qt::ArrowCursor); }

void AboutDlg::STSystem_Open() { STSystem->setText(platform::SystemVersion()); }
void AboutDlg::STSystemName_Open() { STSystemName->setText(platform::SystemName()); }

void AboutDlg::Event_Open() { Init(); }
void AboutDlg::Event_Activate() { Init(); }

void AboutDlg::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  // Only a gain of activation refreshes; losing it does nothing.
  if (e->type() == QEvent::ActivationChange && isActiveWindow())
    platform::AtEdge([this] { Event_Activate(); });
}

void AboutDlg::closeEvent(QCloseEvent* e) {
  QDialog::closeEvent(e);
  // Deletion waits for the event loop, so the close event is not torn down beneath itself.
  if (e->isAccepted()) deleteLater();
}

// With the activation that follows, Init may run twice in one opening; it sets the same values
// each time.
void AboutDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The display brings an activation; where the window system gives none, this stands in.
  platform::AtEdge([this] { Event_Activate(); });
}
