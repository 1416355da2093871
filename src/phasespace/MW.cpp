// The main window itself: its form and controls, its lifecycle and events, run control
// (input held off, Escape, close and Quit during a run), the menu accessors and the
// canvas paint. The drawing is in MWDraw.cpp, the runs (first trajectory, one
// trajectory, redraw, progress window, point store) in MWRuns.cpp, and mouse,
// selection, contextual zoom and the grid scan in MWInteraction.cpp.
#include "phasespace/MW.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "geometry/TEchelle.h"
#include "geometry/TPt.h"
#include "geometry/TRectDbl.h"
#include "phasespace/MWCommon.h"
#include "phasespace/Monitor.h"
#include "platform/Guard.h"
#include "platform/TextWrap.h"
#include "platform/Yield.h"

QPointer<MW> MW::instance_;
int64_t MW::StoreLimitForTests = 0;
int MW::ScanWorkers = 0;

using phasespace::SetItemVisible;

namespace {
TEchelleRef MainWindowScale() {
  MW* w = MW::Existing();
  return w ? w->MyScale : TEchelleRef();
}
}  // namespace

// ---------------------------------------------------------------------------------
// Canvas

MWCanvas::MWCanvas(MW* owner) : QWidget(owner), owner_(owner) {
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);
}

void MWCanvas::SetOutline(const QRect& r, const QColor& c) {
  overlay_.assign(1, Outline{r, c});
  update();
}

void MWCanvas::ClearOutline() {
  if (overlay_.empty()) return;
  overlay_.clear();
  update();
}

void MWCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  platform::AtPaintEdge([&] { owner_->Cnvs_Paint(p); });
  for (const Outline& o : overlay_) {
    // Same outline as the picture's own rectangles: the pixels (x .. x+w-1, y .. y+h-1).
    if (o.rect.width() <= 0 || o.rect.height() <= 0) continue;
    p.setPen(QPen(o.color, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(o.rect.x(), o.rect.y(), o.rect.width() - 1, o.rect.height() - 1);
  }
}

void MWCanvas::mouseMoveEvent(QMouseEvent* e) {
  // Moves are handled only while no button is held (drags are not followed).
  if (e->buttons() != Qt::NoButton) return;
  const QPoint p = e->position().toPoint();
  platform::AtEdge([&] { owner_->Cnvs_MouseMove(p.x(), p.y()); });
}

void MWCanvas::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const bool contextual = e->button() == Qt::RightButton;
  pressTracked_ = platform::AtEdge([&] { return owner_->Cnvs_MouseDown(p.x(), p.y(), contextual); });
  e->ignore();   // lets the contextual-menu event follow a right press
  if (!contextual) e->accept();
}

void MWCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (!pressTracked_) return;
  pressTracked_ = false;
  const QPoint p = e->position().toPoint();
  platform::AtEdge([&] { owner_->Cnvs_MouseUp(p.x(), p.y()); });
}

void MWCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double click has already come as a press of its own.
  e->accept();
}

void MWCanvas::leaveEvent(QEvent*) {
  platform::AtEdge([this] { owner_->Cnvs_MouseExit(); });
}

void MWCanvas::wheelEvent(QWheelEvent* e) {
  const QPoint p = e->position().toPoint();
  const bool handled = platform::AtEdge(
      [&] { return owner_->Cnvs_MouseWheel(p.x(), p.y(), e->angleDelta().x(), e->angleDelta().y()); });
  e->setAccepted(handled);
}

std::function<QAction*(QMenu*, const QPoint&)> MWCanvas::PopupHook;

void MWCanvas::contextMenuEvent(QContextMenuEvent* e) {
  platform::AtEdge([&] {
    QMenu menu(this);
    owner_->Cnvs_ConstructContextualMenu(&menu, e->pos().x(), e->pos().y());
    if (menu.actions().isEmpty()) return;
    QAction* chosen = PopupHook ? PopupHook(&menu, e->globalPos()) : menu.exec(e->globalPos());
    if (chosen) owner_->Cnvs_ContextualMenuAction(chosen);
  });
}

// ---------------------------------------------------------------------------------
// Lifecycle

MW* MW::Get() {
  if (!instance_) instance_ = new MW();
  return instance_;
}

MW* MW::Existing() { return instance_; }

MW::MW() : QMainWindow(nullptr) {
  setObjectName(QStringLiteral("MW"));
  setAttribute(Qt::WA_DeleteOnClose, true);
  TRectDbl::MainScale = &MainWindowScale;
  platform::SetRunInputFilter(&MW::RunInputFilter);
  engine::PointStore::Budget();   // the machine's memory is read once, at start
  Layout();
  CreateControls();
  Event_Open();
}

MW::~MW() {
  // From here on the window is no longer an MW: whoever asks for the main window while
  // its widgets are being destroyed (an event filter seeing their last events) gets none.
  if (instance_ == this) instance_ = nullptr;
  // The painter must end before the picture it paints on is released.
  CurGraphics.reset();
  MyPict.reset();
}

void MW::Layout() {
  setMenuBar(MainMenuBar::Get()->MakeWidget(this));
  setWindowTitle(QStringLiteral("MyScreen"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // The design size is that of the window's content; the menu bar sits above it. The
  // plot is drawn for one size, so the user can neither resize nor maximise the window:
  // its size is fixed, and the code that sizes it (the start-up placement, FitContent)
  // fixes the new size.
  const int bar = menuBar() ? menuBar()->sizeHint().height() : 0;
  setFixedSize(953, 642 + bar);
}

void MW::CreateControls() { _CreateControls0(); }

void MW::_CreateControls0() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("MWContent"));
  setCentralWidget(central);

  Cnvs = new MWCanvas(this);
  Cnvs->setParent(central);
  Cnvs->setObjectName(QStringLiteral("Cnvs"));
  Cnvs->setGeometry(20, 52, 913, 570);
  Cnvs->installEventFilter(this);

  // Broken into lines between words only, so that no number or name is split.
  auto* infoLabel = new platform::WrapAtBlanksLabel(central);
  STError = infoLabel;
  STError->setObjectName(QStringLiteral("STError"));
  {
    QFont f = STError->font();
    f.setPointSize(10);
    STError->setFont(f);
  }
  // Room for the information line beside the buttons, all the way down to the canvas:
  // three lines of it at the label's size, four a size or two smaller, so that a long line
  // (a scan's ranges at a deep zoom, a run's word on how it ended early, French texts, a
  // narrow screen) shows whole rather than cut at the window's edge. A line that three
  // lines' height above the canvas holds is drawn there, where the line has always been;
  // only the longest lines of runs that ended early go down to seven tenths of the size.
  STError->setGeometry(458, 0, 475, 52);
  infoLabel->SetHomeLines(3);
  infoLabel->SetSmallestSize(0.7);
  STError->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  STError->setAutoFillBackground(true);
  STError->setTextInteractionFlags(Qt::NoTextInteraction);
  STError->setStyleSheet(QStringLiteral("color: black"));

  PBParams = new QPushButton(QStringLiteral("Paramètres"), central);
  PBParams->setObjectName(QStringLiteral("PBParams"));
  PBParams->setGeometry(23, 20, 145, 20);
  PBParams->setDefault(true);
  connect(PBParams, &QPushButton::clicked, this, platform::Guarded([this] { PBParams_Action(); }));

  STMousePos = new QLabel(central);
  STMousePos->setObjectName(QStringLiteral("STMousePos"));
  {
    QFont f = STMousePos->font();
    f.setPointSize(8);
    STMousePos->setFont(f);
  }
  STMousePos->setGeometry(20, 622, 479, 20);
  STMousePos->setAutoFillBackground(true);
  STMousePos->setTextInteractionFlags(Qt::NoTextInteraction);
  STMousePos->setStyleSheet(QStringLiteral("color: black"));
  STMousePos->installEventFilter(this);

  PBScan = new QPushButton(QStringLiteral("Balayage"), central);
  PBScan->setObjectName(QStringLiteral("PBScan"));
  PBScan->setGeometry(180, 21, 80, 20);
  connect(PBScan, &QPushButton::clicked, this, platform::Guarded([this] { PBScan_Action(); }));

  PBScanParams = new QPushButton(QStringLiteral("Paramètres de balayage"), central);
  PBScanParams->setObjectName(QStringLiteral("PBScanParams"));
  PBScanParams->setGeometry(272, 20, 174, 20);
  connect(PBScanParams, &QPushButton::clicked, this, platform::Guarded([this] { PBScanParams_Action(); }));

  TimerMonitor = new QTimer(this);
  TimerMonitor->setObjectName(QStringLiteral("TimerMonitor"));
  TimerMonitor->setSingleShot(true);
  TimerMonitor->setInterval(10000);
  connect(TimerMonitor, &QTimer::timeout, this, platform::Guarded([this] { TimerMonitor_Action(); }));
}

bool MW::eventFilter(QObject* watched, QEvent* e) {
  // When the start-up stretches the canvas and moves the status line under it, the
  // window grows so that its content (below the menu bar) holds them.
  if ((watched == Cnvs || watched == STMousePos) &&
      (e->type() == QEvent::Resize || e->type() == QEvent::Move)) {
    FitContent();
  }
  return QMainWindow::eventFilter(watched, e);
}

void MW::FitContent() {
  QWidget* content = centralWidget();
  if (!content || !Cnvs || !STMousePos) return;
  const int needed = std::max(Cnvs->geometry().bottom(), STMousePos->geometry().bottom()) + 1;
  const int have = content->height();
  if (have >= needed || !isVisible()) return;
  setFixedSize(width(), height() + (needed - have));
}

void MW::Event_Open() {
  CurCanvas = Cnvs;
  // No picture yet: the drawing target is made with the first picture.
  CurGraphics.reset();
  NbrTrajectoires = 0;
  NbrOfNotedPoints = 0;
  BigGraphMargin = 40;
  SmallGraphMargin = 10;
  TicSize = 15;
  ScanningRectSize = 100;
  DownPosition = std::make_shared<TPt>();
  UpPosition = std::make_shared<TPt>();
  ScanningRectOn = false;
  LookForRegion = false;
  ScanningPt = std::make_shared<TPt>();
  InitScale();
  SetItemVisible(MenuRedraw(), NbrOfNotedPoints > 0 && MyPict != nullptr);
  TimerMonitor->stop();
  TimerMonitor->setInterval(TimerPeriod);
}

void MW::Event_Paint() {}

void MW::Event_Activate() {}

bool MW::Busy() const { return platform::RunInProgress(); }

void MW::closeEvent(QCloseEvent* e) {
  // Closing the window during a run stops the run at its next step; the window stays
  // until the run has ended, and then the quit command asks its question.
  if (Busy()) {
    StopRun(true);
    e->ignore();
    return;
  }
  e->accept();
}

namespace {
// The quit command, once no run is in progress any more.
void QuitWhenIdle() {
  if (platform::RunInProgress()) {
    QTimer::singleShot(0, qApp, &QuitWhenIdle);
    return;
  }
  RequestQuit();
}
}  // namespace

void MW::StopRun(bool thenQuit) {
  if (!Busy()) return;
  if (inRun_) {
    stopRequested_ = true;
    if (thenQuit) quitAfterRun_ = true;
  } else if (thenQuit) {
    // Another computation (a replay) or the very end of a run: nothing to stop, the
    // quit command follows it.
    QTimer::singleShot(0, qApp, &QuitWhenIdle);
  }
}

void MW::BeginRun() {
  stopRequested_ = false;
  runStopped_ = false;
  quitAfterRun_ = false;
  inRun_ = true;
}

void MW::EndRun() {
  inRun_ = false;
  runStopped_ = stopRequested_;
  stopRequested_ = false;
  if (quitAfterRun_) {
    quitAfterRun_ = false;
    // Once the handler that started the run has returned.
    QTimer::singleShot(0, qApp, &QuitWhenIdle);
  }
}

bool MW::RunInputFilter(QObject* receiver, QEvent* e) {
  MW* w = MW::Existing();
  return w ? w->FilterRunInput(receiver, e) : true;
}

// User input during a run: a modal window (a message of the run) gets its input; the
// quit command's shortcut goes to its action, which stops the run first; Escape stops
// the run; anything else is dropped, so that no click or key made during a run acts
// after it.
bool MW::FilterRunInput(QObject* receiver, QEvent* e) {
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
  if (e->type() == QEvent::Shortcut) {
    platform::MenuItem* quit = FileQuit();
    if (quit && receiver == quit->Action()) return false;
    return true;
  }
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) StopRun(false);
  }
  return true;
}

void MW::paintEvent(QPaintEvent* e) {
  platform::AtPaintEdge([this] { Event_Paint(); });
  QMainWindow::paintEvent(e);
}

void MW::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow())
    platform::AtEdge([this] { Event_Activate(); });
  QMainWindow::changeEvent(e);
}

void MW::keyPressEvent(QKeyEvent* e) {
  if (Busy()) return;
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && PBParams &&
      PBParams->isEnabled()) {
    // PBParams is the window's default button.
    PBParams->click();
    return;
  }
  if (!e->text().isEmpty()) platform::AtEdge([&] { Event_KeyDown(e->text()); });
  QMainWindow::keyPressEvent(e);
}

void MW::RefreshWindow() {
  // A full refresh repaints the canvas from the picture, which wipes the outline. The
  // other controls repaint themselves when their texts change.
  if (Cnvs) {
    Cnvs->overlay_.clear();
    Cnvs->update();
  }
}

// ---------------------------------------------------------------------------------
// Button and timer actions

void MW::PBParams_Action() {
  if (Busy()) return;
  App::Get()->AskParams();
}

void MW::PBScan_Action() {
  if (Busy()) return;
  DoScanAction();
}

void MW::PBScanParams_Action() {
  if (Busy()) return;
  App::Get()->AskScan();
}

void MW::TimerMonitor_Action() {
  TimerMonitor->stop();
  TimerMonitor->setInterval(TimerPeriod);
  Monitor::Get()->hide();
}

// ---------------------------------------------------------------------------------
// Menu-item accessors: the items of the window's menu bar, the application's own.

#define TARVELO_MW_ITEM(n) \
  platform::MenuItem* MW::n() { return MainMenuBar::Get()->Find(QStringLiteral(#n)); }
TARVELO_MW_ITEM(AideMenu)
TARVELO_MW_ITEM(MenuCheckUpdate)
TARVELO_MW_ITEM(AideApropos)
TARVELO_MW_ITEM(AidePreferences)
TARVELO_MW_ITEM(AideHelp)
TARVELO_MW_ITEM(EditMenu)
TARVELO_MW_ITEM(MenuBackOriginal)
TARVELO_MW_ITEM(MenuRedraw)
TARVELO_MW_ITEM(EditSelectAll)
TARVELO_MW_ITEM(UntitledMenu0)
TARVELO_MW_ITEM(EditEffacer)
TARVELO_MW_ITEM(EditPaste)
TARVELO_MW_ITEM(EditCopy)
TARVELO_MW_ITEM(EditCut)
TARVELO_MW_ITEM(UntitledMenu1)
TARVELO_MW_ITEM(EditUndo)
TARVELO_MW_ITEM(FichierMenu)
TARVELO_MW_ITEM(FileQuit)
TARVELO_MW_ITEM(MenuPrint)
TARVELO_MW_ITEM(FilePrtOptions)
TARVELO_MW_ITEM(MenuSavePict)
TARVELO_MW_ITEM(MenuOpenRecent)
TARVELO_MW_ITEM(MenuSuppress)
TARVELO_MW_ITEM(UntitledSeparator)
TARVELO_MW_ITEM(SubMenu14)
TARVELO_MW_ITEM(SubMenu13)
TARVELO_MW_ITEM(SubMenu12)
TARVELO_MW_ITEM(SubMenu11)
TARVELO_MW_ITEM(SubMenu10)
TARVELO_MW_ITEM(SubMenu9)
TARVELO_MW_ITEM(SubMenu8)
TARVELO_MW_ITEM(SubMenu7)
TARVELO_MW_ITEM(SubMenu6)
TARVELO_MW_ITEM(SubMenu5)
TARVELO_MW_ITEM(SubMenu4)
TARVELO_MW_ITEM(SubMenu3)
TARVELO_MW_ITEM(SubMenu2)
TARVELO_MW_ITEM(SubMenu1)
TARVELO_MW_ITEM(SubMenu0)
#undef TARVELO_MW_ITEM

void MW::Cnvs_Paint(QPainter& p) {
  if (!MyPict) return;
  p.drawImage(0, 0, *MyPict);
}
