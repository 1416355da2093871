#pragma once
// Modal message boxes with the program's buttons-and-icon codes.
//   code 16: OK, stop icon; 48: OK, caution icon; 51: Yes/No/Cancel, caution icon;
//   52: Yes/No, caution icon; 64: OK, note icon. In general the code is the sum of
//   buttons (0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No,
//   5 Retry/Cancel), icon (16 stop, 32 question, 48 caution, 64 note) and default
//   button (0 first, 256 second, 512 third).
// Answers: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No. Escape or the
// window's close button gives Cancel when there is a Cancel button.
#include <QString>
#include <functional>
#include <deque>
#include <memory>
#include <vector>

class QMessageBox;
class QWidget;

namespace platform {

inline constexpr int kMsgOk = 1, kMsgCancel = 2, kMsgYes = 6, kMsgNo = 7;
inline constexpr int kMsgAbort = 3, kMsgRetry = 4, kMsgIgnore = 5;
inline constexpr int kMsgStop = 16, kMsgCaution = 48, kMsgYesNoCancel = 51, kMsgYesNo = 52,
                     kMsgNote = 64;

struct ShownMessage {
  QString text;
  int code = 0;      // 0 for the text-only form
  QString title;     // empty for the text-only form
};

int MsgBox(const QString& text);                                  // OK, no icon, no title
int MsgBox(const QString& text, int code, const QString& title);

// Test responder: while one is installed no real box is shown; every message is
// recorded and answered from the queue. A message with no queued answer and no
// default answer is unanswered: it is printed to stderr, kept in unanswered, passed
// to the failure reporter, and given the answer of a dismissed box (DefaultAnswerFor:
// Cancel for code 51) instead of hanging. Test files that include <gtest/gtest.h> before this header get a
// reporter that fails the running test (ADD_FAILURE); without any reporter an
// unanswered message aborts the program, so it can never pass silently.
class MsgBoxRecorder {
 public:
  MsgBoxRecorder();
  ~MsgBoxRecorder();
  MsgBoxRecorder(const MsgBoxRecorder&) = delete;
  MsgBoxRecorder& operator=(const MsgBoxRecorder&) = delete;
  void Queue(int answer);            // answers used in order
  void AnswerAllWith(int answer);    // default answer when the queue is empty
  std::vector<ShownMessage> shown;
  std::vector<ShownMessage> unanswered;   // messages that found no answer
 private:
  friend int MsgBox(const QString&, int, const QString&);
  int Answer(const ShownMessage& m);
  std::deque<int> queue_;
  int defaultAnswer_ = -1;
  MsgBoxRecorder* previous_ = nullptr;
};

// Called for every unanswered message while a recorder is installed. Returns the
// previous reporter. An empty reporter means: print and abort.
using MsgBoxFailureReporter = std::function<void(const QString& description)>;
MsgBoxFailureReporter SetMsgBoxFailureReporter(MsgBoxFailureReporter r);

// The answer of a box of `code` that is dismissed without a choice (or cannot be
// shown): Cancel when it has a Cancel button, No for Yes/No, Abort for
// Abort/Retry/Ignore, OK for a lone OK button.
int DefaultAnswerFor(int code);

// The real box MsgBox shows for a message (text, title, icon, buttons, default and
// escape buttons), and the answer it gave once it was closed. Exposed so that the
// boxes can be checked without running one modally.
std::unique_ptr<QMessageBox> MakeMessageBox(const ShownMessage& m, QWidget* parent = nullptr);
int AnswerOf(const QMessageBox& box, int code);

}  // namespace platform

#ifdef GOOGLETEST_INCLUDE_GTEST_GTEST_H_
namespace platform::detail {
inline const bool kMsgBoxGTestReporterInstalled = [] {
  SetMsgBoxFailureReporter(
      [](const QString& d) { ADD_FAILURE() << "Unanswered message box: " << d.toStdString(); });
  return true;
}();
}  // namespace platform::detail
#endif
