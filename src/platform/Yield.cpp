#include "platform/Yield.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace platform {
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

void YieldSlow() {
  yieldCounter = 0;
  const qint64 now = Clock().elapsed();
  if (now - lastEvents < 30) return;
  lastEvents = now;
  if (QCoreApplication::instance())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
}  // namespace detail

void YieldNow() {
  detail::lastEvents = -1'000'000;
  detail::YieldSlow();
}

namespace {
int runDepth = 0;
}
bool RunInProgress() { return runDepth > 0; }
RunGuard::RunGuard() { ++runDepth; }
RunGuard::~RunGuard() {
  // User input held back by the yields of the run is still queued; wake the event
  // loop so that it is handled now rather than at the next unrelated event.
  if (--runDepth == 0 && QCoreApplication::instance())
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

}  // namespace platform
