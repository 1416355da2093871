#include "platform/Yield.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>

namespace platform {

namespace {
int runDepth = 0;
RunInputFilter inputFilter = nullptr;
bool dropping = false;   // inside the event processing of a run's yield

// Sees every event of the application; hands user input to the run's filter while a
// run's yield processes events.
class InputGate : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* receiver, QEvent* e) override {
    if (!dropping || !inputFilter || !IsUserInput(e)) return false;
    return inputFilter(receiver, e);
  }
};

void EnsureGate() {
  static InputGate* gate = nullptr;
  if (gate || !QCoreApplication::instance()) return;
  gate = new InputGate(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(gate);
}

// Processes the pending events as a run's yield does.
void ProcessRunEvents() {
  if (!QCoreApplication::instance()) return;
  if (runDepth > 0 && inputFilter) {
    EnsureGate();
    const bool outer = dropping;
    dropping = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    dropping = outer;
  } else {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}
}  // namespace

bool IsUserInput(const QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
      return true;
    default:
      return false;
  }
}

void SetRunInputFilter(RunInputFilter filter) { inputFilter = filter; }

namespace detail {
uint32_t yieldCounter = 0;

namespace {
QElapsedTimer& Clock() {
  static QElapsedTimer t;
  if (!t.isValid()) t.start();
  return t;
}
qint64 lastEvents = -1'000'000;
}  // namespace

bool Due() {
  const qint64 now = Clock().elapsed();
  if (now - lastEvents < 30) return false;
  lastEvents = now;
  return true;
}

void YieldSlow() {
  yieldCounter = 0;
  if (Due()) ProcessRunEvents();
}
}  // namespace detail

void YieldNow() {
  detail::lastEvents = -1'000'000;
  detail::YieldSlow();
}

bool YieldPoll() {
  if (!detail::Due()) return false;
  ProcessRunEvents();
  return true;
}

bool RunInProgress() { return runDepth > 0; }
RunGuard::RunGuard() { ++runDepth; }
RunGuard::~RunGuard() {
  // With a filter, the run's yields took the input made during it (at most the last
  // ~30 ms of a run come after its last yield, too short for anyone to tell). Without
  // one, user input held back by the yields is still queued: wake the event loop so
  // that it is handled now rather than at the next event.
  if (--runDepth == 0 && QCoreApplication::instance())
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

}  // namespace platform
