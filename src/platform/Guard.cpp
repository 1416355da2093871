/*
 * Holds two process-wide settings in function-local statics: the reporter that shows an escaped
 * error, with a stop-icon message box as fallback, and the program's text for out-of-memory
 * errors. EscapedErrorText turns a caught exception into words, which ReportEscapedError shows at
 * once and ReportEscapedErrorLater on the next turn of the event loop.
 */
#include "platform/Guard.h"

#include <QCoreApplication>
#include <QTimer>
#include <new>
#include <utility>

#include "platform/MsgBox.h"

namespace platform {

namespace {

EscapedErrorReporter& Reporter() {
  static EscapedErrorReporter reporter;
  return reporter;
}

std::function<QString()>& OutOfMemoryText() {
  static std::function<QString()> text;
  return text;
}

}  // namespace

EscapedErrorReporter SetEscapedErrorReporter(EscapedErrorReporter reporter) {
  // Swaps in the new reporter and returns the old one, so a caller can put it back later.
  return std::exchange(Reporter(), std::move(reporter));
}

void ReportEscapedError(const QString& text) {
  if (const EscapedErrorReporter& r = Reporter()) {
    r(text);
    return;
  }
  MsgBox(text, kMsgStop, QStringLiteral("Warning !"));
}

void ReportEscapedErrorLater(const QString& text) {
  // Without an application object there is no event loop to post to, and the message is dropped.
  if (!QCoreApplication::instance()) return;
  QTimer::singleShot(0, QCoreApplication::instance(), [text] { ReportEscapedError(text); });
}

void SetOutOfMemoryText(std::function<QString()> text) { OutOfMemoryText() = std::move(text); }

QString EscapedErrorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc& e) {
    // An empty function falls through to the exception's own text.
    if (const auto& text = OutOfMemoryText()) return text();
    return QString::fromUtf8(e.what());
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  // Reached only for exceptions not derived from std::exception.
  return QStringLiteral("Unexpected error");
}

}  // namespace platform
