#pragma once
// Modal message boxes with the program's buttons-and-icon codes.
//   code 16: OK, stop icon; 48: OK, caution icon; 51: Yes/No/Cancel, caution icon.
// Answers: 1 OK, 6 Yes, 7 No, 2 Cancel.
#include <QString>
#include <functional>
#include <deque>
#include <vector>

namespace platform {

inline constexpr int kMsgOk = 1, kMsgCancel = 2, kMsgYes = 6, kMsgNo = 7;
inline constexpr int kMsgStop = 16, kMsgCaution = 48, kMsgYesNoCancel = 51;

struct ShownMessage {
  QString text;
  int code = 0;      // 0 for the text-only form
  QString title;     // empty for the text-only form
};

int MsgBox(const QString& text);                                  // OK, no icon, no title
int MsgBox(const QString& text, int code, const QString& title);

// Test responder: while one is installed no real box is shown; every message is
// recorded and answered from the queue. A message with no queued answer fails the
// current test (and answers Cancel/OK) instead of hanging.
class MsgBoxRecorder {
 public:
  MsgBoxRecorder();
  ~MsgBoxRecorder();
  MsgBoxRecorder(const MsgBoxRecorder&) = delete;
  MsgBoxRecorder& operator=(const MsgBoxRecorder&) = delete;
  void Queue(int answer);            // answers used in order
  void AnswerAllWith(int answer);    // default answer when the queue is empty
  std::vector<ShownMessage> shown;
 private:
  friend int MsgBox(const QString&, int, const QString&);
  friend int MsgBox(const QString&);
  int Answer(const ShownMessage& m);
  std::deque<int> queue_;
  int defaultAnswer_ = -1;
  MsgBoxRecorder* previous_ = nullptr;
};

}  // namespace platform
