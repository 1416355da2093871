#include "phasespace/Monitor.h"

#include <QApplication>
#include <algorithm>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

#include "app/BundleResources.h"
#include "phasespace/MW.h"
#include "platform/Guard.h"
#include "platform/Seams.h"
#include "platform/TextWrap.h"
#include "platform/Yield.h"

QPointer<Monitor> Monitor::instance_;

namespace {
// The design: the window, and the controls under the progress text.
constexpr int kWidth = 512, kHeight = 242;
constexpr int kTextTop = 14, kTextHeight = 141, kBarTop = 167, kButtonsTop = 202;
}  // namespace

void MonitorProgressBar::Show() {
  // The bar shows full once the count passes its maximum (possible whenever Omega > 1).
  const int64_t wanted = std::clamp<int64_t>(int64_t{value_} + ahead_, minimum(), maximum());
  int32_t shown = static_cast<int32_t>(wanted);
  // During a run the user sees the bar go one way only.
  if (shown < shown_ && platform::RunInProgress()) shown = shown_;
  if (shown != shown_) {
    shown_ = shown;
    // During a run the window's throttled repaint, and the one at the end, paint the
    // bar; a paint request besides would only make the event processing of the run's
    // yields paint it again.
    if (!platform::RunInProgress()) update();
  }
}

void MonitorProgressBar::Restart(int32_t maximum) {
  setMaximum(maximum < 0 ? 0 : maximum);
  value_ = 0;
  ahead_ = 0;
  shown_ = 0;
  if (!platform::RunInProgress()) update();
}

void MonitorProgressBar::paintEvent(QPaintEvent*) {
  // QProgressBar's own painting, with the value kept here: the base class's value
  // would repaint the bar at once on every change, which a run cannot afford.
  QStylePainter painter(this);
  QStyleOptionProgressBar option;
  initStyleOption(&option);
  option.progress = shown_;
  painter.drawControl(QStyle::CE_ProgressBar, option);
}

Monitor* Monitor::Get() {
  // The window belongs to the main window, which keeps it above itself; made before
  // the main window, it joins it as soon as there is one.
  QWidget* owner = MW::Existing();
  if (!instance_) {
    instance_ = new Monitor(owner);
  } else if (owner && instance_->parentWidget() != owner) {
    const bool shown = instance_->isVisible();
    instance_->setParent(owner, instance_->windowFlags());
    if (shown) instance_->show();
  }
  return instance_;
}

Monitor* Monitor::Existing() { return instance_; }

Monitor::Monitor(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("Monitor"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Showing it never takes the keyboard from the main window: the user's commands keep
  // working while it is up. A click on it still gives it the focus.
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  Layout();
  CreateControls();
}

void Monitor::Layout() {
  setWindowTitle(QStringLiteral("Untitled"));
  setFixedSize(kWidth, kHeight);
}

void Monitor::CreateControls() { _CreateControls0(); }

void Monitor::_CreateControls0() {
  ImageWell1 = new QLabel(this);
  ImageWell1->setObjectName(QStringLiteral("ImageWell1"));
  ImageWell1->setGeometry(364, 20, 128, 128);
  ImageWell1->setAlignment(Qt::AlignCenter);
  if (auto icon = Icon128(); icon && !icon->isNull())
    ImageWell1->setPixmap(QPixmap::fromImage(icon->scaled(128, 128, Qt::KeepAspectRatio)));

  PBOk = new QPushButton(QStringLiteral("Untitled"), this);
  PBOk->setObjectName(QStringLiteral("PBOk"));
  PBOk->setGeometry(216, kButtonsTop, 80, 20);
  PBOk->setDefault(true);
  PBOk->setEnabled(false);
  connect(PBOk, &QPushButton::clicked, this, platform::Guarded([this] { PBOk_Action(); }));

  // Broken between words only, and shown whole at a smaller size when its lines need
  // more room than the label has at the desktop's font.
  STProgress = new platform::WrapAtBlanksLabel(this);
  STProgress->setObjectName(QStringLiteral("STProgress"));
  STProgress->setGeometry(20, kTextTop, 332, kTextHeight);
  STProgress->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  PBProgress = new MonitorProgressBar(this);
  PBProgress->setObjectName(QStringLiteral("PBProgress"));
  PBProgress->setGeometry(20, kBarTop, 472, 20);
  PBProgress->setRange(0, 100);
  PBProgress->SetValue(0);
  PBProgress->setTextVisible(false);

  STIJ = new QLabel(this);
  STIJ->setObjectName(QStringLiteral("STIJ"));
  STIJ->setGeometry(20, kButtonsTop, 184, 20);
  STIJ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  STIJ->setVisible(false);
}

void Monitor::PBOk_Action() { hide(); }

void Monitor::PlaceControls(int extra) {
  STProgress->setGeometry(20, kTextTop, 332, kTextHeight + extra);
  PBProgress->move(20, kBarTop + extra);
  PBOk->move(216, kButtonsTop + extra);
  STIJ->move(20, kButtonsTop + extra);
  setFixedSize(kWidth, kHeight + extra);
}

void Monitor::SetProgressText(const QString& text) {
  STProgress->setText(text);
  PlaceControls(0);
  int extra = STProgress->HeightForWholeText() - kTextHeight;
  if (extra <= 0) return;
  // Beyond what the screen holds (with room for the title bar), the label ends its
  // last line in an ellipsis and its tooltip gives the whole text.
  const QRect screen = platform::ScreenAvailableArea();
  if (screen.isValid()) extra = std::min(extra, std::max(0, screen.height() - kHeight - 60));
  PlaceControls(extra);
}

void Monitor::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (e->spontaneous()) return;
  // Shown by the program: whichever window has the keyboard keeps it. Should the window
  // system hand the keyboard to this window for being shown (not every one heeds
  // WA_ShowWithoutActivating), it goes back at once; only a later activation, the
  // user's click, keeps it here.
  QWidget* active = QApplication::activeWindow();
  keyboardOwner_ = active != this ? active : nullptr;
  giveBack_.start();
}

void Monitor::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  QPointer<QWidget> owner = keyboardOwner_;
  keyboardOwner_ = nullptr;
  if (owner && owner->isVisible() && giveBack_.isValid() && giveBack_.elapsed() < kGiveBackMs)
    owner->activateWindow();
}

void Monitor::keyPressEvent(QKeyEvent* e) {
  // Return and Enter press OK, as in a dialog, whichever control has the focus.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
    if (PBOk && PBOk->isEnabled() && PBOk->isVisible()) PBOk->click();
    return;
  }
  QWidget::keyPressEvent(e);
}

namespace {
QElapsedTimer& Clock() {
  static QElapsedTimer t;
  if (!t.isValid()) t.start();
  return t;
}
}  // namespace

bool Monitor::DueForRepaint() const { return Clock().elapsed() - lastRepaintMs_ >= 30; }

void Monitor::NoteProgress(bool force) {
  if (!force && !DueForRepaint()) return;
  lastRepaintMs_ = Clock().elapsed();
  if (isVisible()) repaint();
}
