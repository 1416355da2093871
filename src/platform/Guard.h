#pragma once
// Every event handler of the program catches at its own edge: an error escaping a menu
// command, a button, a timer, a mouse, key or paint handler is shown to the user as a
// message (stop icon) and the event is over. Nothing is thrown through Qt's event
// dispatch, which does not unwind safely.
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>

namespace platform {

// Shows the message of an error that ended a handler: the error's text, code 16, the
// reporter's title. The program installs a reporter with its localized title; without
// one the title is "Warning !".
void ReportEscapedError(const QString& text);
using EscapedErrorReporter = std::function<void(const QString& text)>;
EscapedErrorReporter SetEscapedErrorReporter(EscapedErrorReporter reporter);  // returns the previous

// Where a handler may not open a message box at once (a paint event), the message is
// shown as soon as the event loop runs again.
void ReportEscapedErrorLater(const QString& text);

// The text of an error that ended a handler: the error's own, but the program's own
// words for memory that could not be had (the system's "std::bad_alloc" tells a person
// nothing), as set below.
QString EscapedErrorText(std::exception_ptr error);
// The program's words for memory that could not be had (empty function: the error's own).
void SetOutOfMemoryText(std::function<QString()> text);

// Runs `handler` and returns its result; an exception escaping it is reported and a
// value-initialised result is returned instead.
template <class F>
auto AtEdge(F&& handler) noexcept -> std::invoke_result_t<F&> {
  using R = std::invoke_result_t<F&>;
  try {
    return handler();
  } catch (...) {
    try {
      ReportEscapedError(EscapedErrorText(std::current_exception()));
    } catch (...) {
    }
  }
  if constexpr (!std::is_void_v<R>) return R{};
}

// The same for a paint handler: the message waits for the paint to end.
template <class F>
void AtPaintEdge(F&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    try {
      ReportEscapedErrorLater(EscapedErrorText(std::current_exception()));
    } catch (...) {
    }
  }
}

// A slot without arguments that runs `handler` at its edge, for connect():
// connect(b, &QPushButton::clicked, this, Guarded([this] { B_Action(); })).
template <class F>
auto Guarded(F handler) {
  return [h = std::move(handler)] { AtEdge(h); };
}

}  // namespace platform
