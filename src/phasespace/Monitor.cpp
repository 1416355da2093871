#include "phasespace/Monitor.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

#include "app/BundleResources.h"
#include "platform/Guard.h"
#include "platform/Yield.h"

QPointer<Monitor> Monitor::instance_;

void MonitorProgressBar::Show() {
  // The bar shows full once the count passes its maximum (possible whenever Omega > 1).
  int32_t shown = value_;
  if (shown > maximum()) shown = maximum();
  if (shown < minimum()) shown = minimum();
  if (shown != shown_) {
    shown_ = shown;
    // During a run the window's throttled repaint, and the one at the end, paint the
    // bar; a paint request besides would only make the event processing of the run's
    // yields paint it again.
    if (!platform::RunInProgress()) update();
  }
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

void MonitorProgressBar::SetMaximum(int32_t m) {
  setMaximum(m < 0 ? 0 : m);
  Show();
}

Monitor* Monitor::Get() {
  if (!instance_) instance_ = new Monitor();
  return instance_;
}

Monitor* Monitor::Existing() { return instance_; }

Monitor::Monitor() : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("Monitor"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  Layout();
  CreateControls();
}

void Monitor::Layout() {
  setWindowTitle(QStringLiteral("Untitled"));
  setFixedSize(512, 242);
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
  PBOk->setGeometry(216, 202, 80, 20);
  PBOk->setDefault(true);
  PBOk->setEnabled(false);
  connect(PBOk, &QPushButton::clicked, this, platform::Guarded([this] { PBOk_Action(); }));

  STProgress = new QLabel(this);
  STProgress->setObjectName(QStringLiteral("STProgress"));
  STProgress->setGeometry(20, 14, 332, 141);
  STProgress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  STProgress->setWordWrap(true);

  PBProgress = new MonitorProgressBar(this);
  PBProgress->setObjectName(QStringLiteral("PBProgress"));
  PBProgress->setGeometry(20, 167, 472, 20);
  PBProgress->setRange(0, 100);
  PBProgress->SetValue(0);
  PBProgress->setTextVisible(false);

  STIJ = new QLabel(this);
  STIJ->setObjectName(QStringLiteral("STIJ"));
  STIJ->setGeometry(20, 202, 184, 20);
  STIJ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  STIJ->setVisible(false);
}

void Monitor::PBOk_Action() { hide(); }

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
