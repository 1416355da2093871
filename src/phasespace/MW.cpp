// The main window: form, lifecycle, plot furniture, trajectory engine, first run,
// redraw and canvas paint. Mouse, selection, contextual zoom and the grid scan are in
// MWInteraction.cpp.
#include "phasespace/MW.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "engine/Fold.h"
#include "engine/Integrator.h"
#include "geometry/Math.h"
#include "geometry/TEchelle.h"
#include "geometry/TPt.h"
#include "geometry/TPtDbl.h"
#include "geometry/TRect.h"
#include "geometry/TRectDbl.h"
#include "phasespace/MWDraw.h"
#include "phasespace/Monitor.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "geometry/IntArith.h"
#include "platform/Yield.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"
#include "platform/Guard.h"

using platform::ToInt32;

QPointer<MW> MW::instance_;
int64_t MW::StoreLimitForTests = 0;
int MW::ScanWorkers = 0;

namespace {
constexpr double kPi = 3.14159265;
constexpr double kTwoPi = 6.2831853;

void SetItemVisible(platform::MenuItem* item, bool visible) {
  if (item) item->SetVisible(visible);
}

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

  STError = new QLabel(central);
  STError->setObjectName(QStringLiteral("STError"));
  {
    QFont f = STError->font();
    f.setPointSize(10);
    STError->setFont(f);
  }
  STError->setGeometry(458, 21, 475, 20);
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

// ---------------------------------------------------------------------------------
// Picture and drawing target

void MW::NewPicture(int width, int height) {
  CurGraphics.reset();   // ends the painter on the old picture first
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (MyPict && MyPict.use_count() == 1 && MyPict->size() == QSize(width, height) &&
      MyPict->format() == QImage::Format_RGB32 && MyPict->isDetached()) {
    // Same size: the picture's memory is used again (fresh memory costs its first touch).
  } else {
    MyPict.reset();
    MyPict = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
  }
  MyPict->fill(Qt::white);
  CurGraphics = std::make_shared<platform::Graphics>(MyPict.get());
  SetLabelsFont();
}

void MW::SetLabelsFont() {
  if (!CurGraphics) return;
  CurGraphics->TextFont = QStringLiteral("Arial");
  CurGraphics->TextSize = 18;
  CurGraphics->Bold = true;
  CurGraphics->Italic = true;
}

platform::Graphics* MW::G() {
  if (!MyPict || MyPict->isNull()) return nullptr;
  if (!CurGraphics || CurGraphics->Device() != MyPict.get()) {
    // The drawing target always designates the picture: a surface made for another
    // picture (or none) is replaced, keeping its pen colour and text style.
    auto g = std::make_shared<platform::Graphics>(MyPict.get());
    if (CurGraphics) {
      g->ForeColor = CurGraphics->ForeColor;
      g->TextFont = CurGraphics->TextFont;
      g->TextSize = CurGraphics->TextSize;
      g->Bold = CurGraphics->Bold;
      g->Italic = CurGraphics->Italic;
      CurGraphics->Flush();
    }
    CurGraphics = g;
  }
  return CurGraphics.get();
}

void MW::EndDrawing() {
  if (CurGraphics) CurGraphics->Flush();
}

void MW::ShowPicture() {
  EndDrawing();
  if (Cnvs) Cnvs->update();
}

// ---------------------------------------------------------------------------------
// Plot furniture

void MW::Clear() {
  platform::Graphics* g = G();
  if (!g || !CurCanvas) return;
  const int32_t w = CurCanvas->width();
  const int32_t h = CurCanvas->height();
  g->ForeColor = QColor(0xFF, 0xFF, 0xFF);
  g->FillRect(0, 0, w, h);
  g->ForeColor = QColor(0, 0, 0);
  g->DrawRect(BigGraphMargin, SmallGraphMargin, w - BigGraphMargin - SmallGraphMargin,
              h - BigGraphMargin - SmallGraphMargin);
}

void MW::Scale(double a, double b) {
  if (!Cnvs) return;
  axxx = Cnvs->width() / a;
  ayyy = Cnvs->height() / b;
}

void MW::MoveTo(double x, double v) {
  const TEchelle& s = *MyScale;
  const double px = s.alpha->xx * x + s.beta->xx;
  const double py = s.alpha->yy * v + s.beta->yy;
  iCourant = ToInt32(px);
  jCourant = ToInt32(py);
}

void MW::LineTo(double x, double v) {
  const int32_t i0 = iCourant, j0 = jCourant;
  MoveTo(x, v);
  platform::Graphics* g = G();
  if (!g) return;
  g->ForeColor = QColor(0xFF, 0, 0);
  phasespace::SafeLine(*g, i0, j0, iCourant, jCourant);
}

double MW::GotTic(double d) {
  const double a = std::fabs(d);
  if (1.0 < a) {
    const int32_t e = ToInt32(std::log(a) / std::log(10.0));
    const int32_t p = ToInt32(std::pow(10.0, e));
    const int32_t q = ToInt32(a / p);
    return static_cast<double>(geometry_detail::Mul(q, p));
  }
  const int32_t e = ToInt32(-(std::log(a) / std::log(10.0)) + 1.0);
  const int32_t p = ToInt32(std::pow(10.0, e));
  return static_cast<double>(ToInt32(a * p)) / p;
}


namespace {
// The number of ticks an axis may take: never more than it has pixels. Returns -1
// (draw none) when the step or the range gives no sensible count.
int32_t TickCount(double lo, double hi, double step, int32_t pixels, int32_t& first) {
  if (!(step > 0.0) || !std::isfinite(step)) return -1;
  const double i0 = lo / step;
  const double n = (hi - lo) / step;
  if (!std::isfinite(i0) || !std::isfinite(n)) return -1;
  if (std::fabs(n) > static_cast<double>(pixels < 0 ? -int64_t{pixels} : pixels)) return -1;
  first = ToInt32(i0);
  return ToInt32(n);
}

double TickValue(int32_t first, int32_t k, double step) {
  int64_t s = int64_t{first} + k;   // taken as a 32-bit integer, saturating
  if (s > std::numeric_limits<int32_t>::max()) s = std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) s = std::numeric_limits<int32_t>::min();
  return static_cast<double>(s) * step;
}
}  // namespace

void MW::GradVert(double step, const QString& pattern) {
  platform::Graphics* g = G();
  if (!g || !MyScale) return;
  g->ForeColor = QColor(0, 0, 0);
  const TRectDbl& r = *MyScale->xRect;
  int32_t i0 = 0;
  const int32_t n = TickCount(r.yMin, r.yMax, step, MyScale->iRect->Height(), i0);
  const double left = r.xMin;
  for (int32_t k = 0; k <= n; ++k) {
    const double v = TickValue(i0, k, step);
    MoveTo(left, v);
    phasespace::SafeLine(*g, iCourant, jCourant, iCourant + TicSize, jCourant);
    const QString label = platform::Format(v, pattern);
    if (r.yMin < v && v < r.yMax) phasespace::SafeString(*g, label, iCourant + TicSize, jCourant);
    platform::Yield();
  }
}

void MW::GradHor(double step, const QString& pattern) {
  platform::Graphics* g = G();
  if (!g || !MyScale) return;
  g->ForeColor = QColor(0, 0, 0);
  const TRectDbl& r = *MyScale->xRect;
  int32_t i0 = 0;
  const int32_t n = TickCount(r.xMin, r.xMax, step, MyScale->iRect->Width(), i0);
  const double bottom = r.yMin;
  for (int32_t k = 0; k <= n; ++k) {
    const double x = TickValue(i0, k, step);
    MoveTo(x, bottom);
    phasespace::SafeLine(*g, iCourant, jCourant - 1, iCourant, jCourant - TicSize);
    const QString label = platform::Format(x, pattern);
    if (r.xMin < x && x < r.xMax) phasespace::SafeString(*g, label, iCourant, jCourant - TicSize);
    platform::Yield();
  }
}

void MW::InitScale() {
  const int32_t w = Cnvs ? Cnvs->width() : 0;
  const int32_t h = Cnvs ? Cnvs->height() : 0;
  PixRect = std::make_shared<TRect>();
  PixRect->Set(BigGraphMargin, SmallGraphMargin, w - SmallGraphMargin, h - BigGraphMargin);
  UserRect = std::make_shared<TRectDbl>();
  UserRect->Set(-1.0, 1.0, -1.0, 1.0);
  MyScale = std::make_shared<TEchelle>();
  MyScale->Create();
  MyScale->Set(PixRect, UserRect, false);
  MousePos = std::make_shared<TPt>();
  MousePos->Set(0, 0);
  UserPos = std::make_shared<TPtDbl>();
  UserPos->Set(0.0, 0.0);
}

void MW::DrawAxis() {
  platform::Graphics* g = G();
  if (!g || !MyScale) return;
  const TEchelle& s = *MyScale;
  const int32_t c = ToInt32(s.beta->xx);
  phasespace::SafeLine(*g, c, s.iRect->LeftTop->y, c, s.iRect->RightBottom->y);
  const int32_t r = ToInt32(s.beta->yy);
  phasespace::SafeLine(*g, s.iRect->LeftTop->x, r, s.iRect->RightBottom->x, r);
}

void MW::DrawMesh(double, double, int32_t, double, double) {}

void MW::DrawLegends() {
  platform::Graphics* g = G();
  if (!g || !PixRect || !Cnvs) return;
  // The positions are measured with the surface's own font (the labels' font); the
  // legends themselves are drawn in Helvetica 24 bold italic.
  const int32_t wx = g->StringWidth(QStringLiteral("x"));
  const int32_t hx = g->TextHeight();
  const int32_t col1 =
      ToInt32(PixRect->LeftTop->x + (PixRect->Width() - wx) / 2.0);
  const int32_t row1 = ToInt32(Cnvs->height() - (BigGraphMargin - hx) / 2.0);
  const int32_t hdx = g->TextHeight();
  const int32_t col2 = ToInt32((BigGraphMargin + hdx) / 2.0);
  const int32_t row2 = ToInt32(PixRect->LeftTop->y + PixRect->Height() / 2.0);

  const QString font = g->TextFont;
  const int size = g->TextSize;
  const bool bold = g->Bold, italic = g->Italic;
  g->TextFont = QStringLiteral("Helvetica");
  g->TextSize = 24;
  g->Bold = true;
  g->Italic = true;
  g->DrawRotatedString(QStringLiteral("x"), col1, row1, 0.0);
  // A quarter turn so that "dx/dt" reads upwards.
  g->DrawRotatedString(QStringLiteral("dx/dt"), col2, row2, 1.570796325);
  g->TextFont = font;
  g->TextSize = size;
  g->Bold = bold;
  g->Italic = italic;
}

// ---------------------------------------------------------------------------------
// Section integration and point store

void MW::DrawPoint(double x, double v) {
  const TEchelle& s = *MyScale;
  const double px = s.alpha->xx * x + s.beta->xx;
  const double py = s.alpha->yy * v + s.beta->yy;
  const int32_t i = ToInt32(px);
  const int32_t j = ToInt32(py);
  iCourant = i;
  jCourant = j;
  const TRect& r = *s.iRect;
  if (!(r.LeftTop->x < i && i < r.RightBottom->x && r.LeftTop->y < j && j < r.RightBottom->y))
    return;
  platform::Graphics* g = G();
  if (!g) return;
  App* app = App::Get();
  dots_.Fill(*g, *MyPict, i - app->DotSizeOnTwo, j - app->DotSizeOnTwo, app->DotSize);
}

QColor MW::GetColor(int32_t n) {
  while (n > 255) {
    n = n - 255;
    platform::Yield();
  }
  return phasespace::HueColor(n / 255.0);
}

bool MW::Redimensionne() {
  int64_t d = ToInt32(App::Get()->TMax);
  if (d < 1) d = 1;   // the store must gain room for at least the next point
  const int64_t newSize = Store.Size() + d;
  int64_t limit = std::numeric_limits<int32_t>::max();
  if (StoreLimitForTests > 0 && StoreLimitForTests < limit) limit = StoreLimitForTests;
  if (newSize > limit) return false;
  return Store.Grow(d);
}

bool MW::StorePoint(double x, double v, QRgb rgb) {
  // Room first: a point is drawn only when it is stored.
  if (Store.Full() && !Redimensionne()) {
    storeFailed_ = true;
    return false;
  }
  if (MyScale) DrawPoint(x, v);
  Store.Append(x, v, rgb);
  NbrOfNotedPoints = static_cast<int32_t>(Store.Count());
  Monitor* mon = Monitor::Get();
  mon->PBProgress->SetValue(mon->PBProgress->Value() + 1);
  return true;
}

void MW::SkipSample() {
  Monitor* mon = Monitor::Get();
  mon->PBProgress->SetValue(ToInt32(mon->PBProgress->Value() + App::Get()->TMax));
  mon->PBProgress->Show();
  mon->NoteProgress(false);
}

engine::Params MW::RunParams() const {
  App* app = App::Get();
  engine::Params p;
  p.omega = app->Omega;
  p.epsilon = app->Epsilon;
  p.h = Math::h;
  p.hs2 = Math::hs2;
  p.hs6 = Math::hs6;
  p.tEnd = Tmax;
  p.npas = app->NPas < 1 ? 1 : app->NPas;
  return p;
}

// What a trajectory run on this thread does with its section points.
struct MW::TrajectorySink {
  MW* w;
  QRgb rgb;
  const bool& stop;
  double& lastStepTime;
  bool& stepTextPending;
  bool Point(double x, double v, double t);
  // Every kPollSteps steps: the progress window shows the values of the points when
  // its repaint is due, and the event loop gets its turn when due.
  bool Poll() {
    w->FlushProgress(false);
    platform::YieldPoll();
    return !stop;
  }
};

engine::End MW::RunOne(double x0, double y0, const QColor& c) {
  platform::RunGuard guard;
  App* app = App::Get();
  Store.Truncate(NbrOfNotedPoints);
  platform::Graphics* g = G();
  if (g) g->ForeColor = c;
  Monitor* mon = Monitor::Get();
  storeFailed_ = false;
  TrajectorySink sink{this, c.rgb() & 0xFFFFFFu, stopRequested_,
                  lastStepTime_, stepTextPending_};
  engine::LastState last;
  const engine::End end = engine::RunTrajectory(RunParams(), x0, y0, sink, &last);
  // The integration module keeps the state of the last step, as a run step by step does.
  if (Math::xn.size() < 2) Math::xn.resize(2);
  if (Math::xm.size() < 2) Math::xm.resize(2);
  Math::xn[0] = Math::xm[0] = last.x;
  Math::xn[1] = Math::xm[1] = last.v;
  Math::tn = Math::tm = last.t;
  FlushProgress(false);
  mon->PBProgress->Show();
  app->ParamsChanged = false;
  STMousePos->setText(SabirTarvelo::StrNumberOfDotsInMemory + QString::number(NbrOfNotedPoints));
  SetItemVisible(MenuRedraw(), NbrOfNotedPoints > 0 && MyPict != nullptr);
  RefreshWindow();
  return end;
}

bool MW::TrajectorySink::Point(double x, double v, double t) {
  if (!w->StorePoint(x, v, rgb)) return false;
  if (w->DisplayTimeStep) {
    lastStepTime = t;
    stepTextPending = true;
  }
  return true;
}

void MW::DoScanning(double x0, double y0, const QColor& c) {
  const engine::End end = RunOne(x0, y0, c);
  if (storeFailed_) {
    EndDrawing();
    platform::MsgBox(SabirBasic::StrNotEnoughMemory, platform::kMsgStop,
                     SabirBasic::Warning + QStringLiteral(" !"));
  } else if (end == engine::End::NotFinite) {
    EndDrawing();
    platform::MsgBox(SabirTarvelo::StrNotFinite, platform::kMsgStop,
                     SabirBasic::Warning + QStringLiteral(" !"));
  }
}

void MW::FlushProgress(bool force) {
  if (!force && !Monitor::Get()->DueForRepaint()) return;
  ApplyProgress();
  Monitor::Get()->NoteProgress(true);
}

void MW::ApplyProgress() {
  Monitor* mon = Monitor::Get();
  if (stepTextPending_) {
    stepTextPending_ = false;
    mon->STIJ->setText(QStringLiteral("Tn = ") +
                       platform::Format(lastStepTime_ / 2.0 / kPi, QStringLiteral("#####")) +
                       QStringLiteral(" ") + SabirTarvelo::StrPeriod);
  }
  mon->PBProgress->Show();
}

void MW::PrepareMonitor(const QString& text, int32_t maximum, bool) {
  Monitor* mon = Monitor::Get();
  // A countdown left from an earlier run must not hide the window during this one.
  TimerMonitor->stop();
  mon->PBProgress->SetMaximum(maximum);
  mon->PBProgress->SetValue(0);
  mon->PBProgress->Show();
  mon->STProgress->setText(text);
  mon->PBOk->setEnabled(false);
  mon->STIJ->setText(QString());
  mon->STIJ->setVisible(true);
  stepTextPending_ = false;
  lastStepTime_ = 0.0;
  if (!mon->isVisible()) {
    if (isVisible()) {
      // Over the main window, the first time and whenever it was hidden.
      mon->move(geometry().center() - QPoint(mon->width() / 2, mon->height() / 2));
    }
    mon->show();
  }
  mon->NoteProgress(false);
}

void MW::FinishMonitor(const QString& advice, bool hideStepLabel) {
  Monitor* mon = Monitor::Get();
  ApplyProgress();
  mon->STIJ->setVisible(!hideStepLabel);
  mon->PBOk->setEnabled(true);
  TimerMonitor->setInterval(TimerPeriod);
  TimerMonitor->start();
  QString t = mon->STProgress->text();
  if (stopRequested_) t = t + QStringLiteral("\n") + SabirTarvelo::StrRunStopped;
  t = t + QStringLiteral("\n") + SabirTarvelo::StrNowYouCan;
  t = t + QStringLiteral("\n") + advice;
  mon->STProgress->setText(t);
  mon->NoteProgress(true);
}

bool MW::ViewIsDrawable(double xMin, double xMax, double yMin, double yMax) const {
  if (!PixRect || !std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) ||
      !std::isfinite(yMax))
    return false;
  if (xMax - xMin == 0.0 || yMax - yMin == 0.0) return false;
  if (PixRect->Width() <= 0 || PixRect->Height() <= 0) return false;
  auto user = std::make_shared<TRectDbl>();
  user->Set(xMin, xMax, yMin, yMax);
  TEchelle s;
  s.Create();
  s.Set(PixRect, user, false);
  return std::isfinite(s.alpha->xx) && std::isfinite(s.alpha->yy) && s.alpha->xx != 0.0 &&
         s.alpha->yy != 0.0 && std::isfinite(s.beta->xx) && std::isfinite(s.beta->yy);
}

QString MW::InfoLine() const {
  App* app = App::Get();
  return QStringLiteral("f = ") + platform::Format(app->Omega, QStringLiteral("+##.00000")) +
         QStringLiteral(", epsilon = ") +
         platform::Format(app->Epsilon, QStringLiteral("+##.00000")) +
         QStringLiteral(", Tmax = ") + platform::Format(app->TMax, QStringLiteral("+#####")) +
         SabirTarvelo::STInfos + platform::Format(Math::h, QStringLiteral("#.00000e"));
}

// ---------------------------------------------------------------------------------
// First trajectory, redraw, paint

void MW::DoFirstScan() {
  if (Busy()) return;
  App* app = App::Get();
  // A view that cannot be drawn (zero or non-finite extent) leaves everything as it is.
  if (!ViewIsDrawable(-kPi, kPi, app->VMin, app->VMax)) return;
  platform::RunGuard guard;
  BeginRun();

  Math::h = app->Pas;
  Math::hs2 = Math::h / 2.0;
  Math::hs6 = Math::h / 6.0;
  if (app->ParamsChanged) {
    Store.Clear();
    NbrOfNotedPoints = 0;
    NbrTrajectoires = 0;
  }
  Tmax = kTwoPi * app->TMax;
  UserRect->Set(-kPi, kPi, app->VMin, app->VMax);
  MyScale->Set(PixRect, UserRect, false);
  const double t = GotTic((MyScale->xRect->yMax - MyScale->xRect->yMin) / 8.0);

  NewPicture(Cnvs->width(), Cnvs->height());
  Clear();
  GradVert(t, QStringLiteral("+#.00"));
  GradHor(t, QStringLiteral("+#.00"));
  DrawLegends();

  PrepareMonitor(SabirTarvelo::StrProgressTrajetory, ToInt32(app->TMax), true);
  DisplayTimeStep = true;
  DoScanning(app->Position, app->Vitesse, app->DotColor);

  QString info = InfoLine();
  info = info + QStringLiteral(" x(t=0) = ") +
         platform::Format(app->Position, QStringLiteral("##.00")) +
         QStringLiteral(" dx/dt(t=0) = ") +
         platform::Format(app->Vitesse, QStringLiteral("##.00"));
  STError->setText(info);

  if (platform::Graphics* g = G()) g->ForeColor = QColor(0, 0, 0);
  GradVert(t, QStringLiteral("+#.00"));
  GradHor(t, QStringLiteral("+#.00"));
  DrawLegends();
  DrawAxis();
  ShowPicture();

  FinishMonitor(SabirTarvelo::StrOneTrajLeft, false);
  SetItemVisible(MenuPrint(), app->PrinterExist);
  SetItemVisible(MenuSavePict(), true);
  NbrTrajectoires = 1;
  OriginalWindowIsOn = true;
  SetItemVisible(MenuBackOriginal(), true);
  EndRun();
}

void MW::RedrawData(double xMin, double xMax, double yMin, double yMax) {
  if (Busy()) return;
  if (NbrOfNotedPoints > 0 && MyPict) {
    if (!ViewIsDrawable(xMin, xMax, yMin, yMax)) return;
    platform::RunGuard guard;
    G();
    SetLabelsFont();
    UserRect->Set(xMin, xMax, yMin, yMax);
    MyScale->Set(PixRect, UserRect, false);
    const double t = GotTic((MyScale->xRect->yMax - MyScale->xRect->yMin) / 8.0);
    Clear();
    GradVert(t, QStringLiteral("+#.00"));
    GradHor(t, QStringLiteral("+#.00"));
    DrawLegends();
    for (int32_t i = 0; i <= NbrOfNotedPoints - 1; ++i) {
      if (platform::Graphics* g = G()) g->ForeColor = STColor[i];
      DrawPoint(STxn[i], STVn[i]);
      platform::Yield();
    }
    if (platform::Graphics* g = G()) g->ForeColor = QColor(0, 0, 0);
    DrawAxis();
    GradVert(t, QStringLiteral("+#.00"));
    GradHor(t, QStringLiteral("+#.00"));
    DrawLegends();
    STMousePos->setText(SabirTarvelo::StrNumberOfDotsInMemory + QString::number(NbrOfNotedPoints));
    EndDrawing();
    RefreshWindow();
  } else {
    SetItemVisible(MenuRedraw(), false);
  }
}

void MW::Cnvs_Paint(QPainter& p) {
  if (!MyPict) return;
  p.drawImage(0, 0, *MyPict);
}
