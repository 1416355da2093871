// The tests' modal-dialog driver: every way a dialog test could hang, or pass for the
// wrong reason, ends in a failure that says what happened, with the dialogs concerned
// closed and the driver back; a program that will never return ends the run instead.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "modal_dialog.h"

namespace {

using namespace std::chrono_literals;

// A regular expression that matches `text` as it stands.
std::string Literally(const char* text) {
  std::string re;
  for (const char* c = text; *c; ++c) {
    // Each character that is special in a regular expression gets a backslash before it, so "0.05
    // s" becomes "0\.05 s" and the dot matches only a dot.
    if (std::string_view("\\.^$|()[]{}*+?").find(*c) != std::string_view::npos) re += '\\';
    re += *c;
  }
  return re;
}

TEST(ModalDialogDriver, EndsEveryWayOfHangingWithAFailureThatSaysIt) {
  struct Case {
    const char* name;
    // The program's part gets both dialogs, so a case can show the expected one, the other, both,
    // or neither.
    std::function<void(QInputDialog&, QMessageBox&)> open;   // the program's part
    std::function<void(QInputDialog*)> user;
    std::chrono::milliseconds limit;
    // Each entry is matched as a substring of the failure at the same position.
    std::vector<const char*> failures;   // what the failures say, in their order
    // The value InModalDialog is expected to return: whether the user's part was played in the
    // dialog.
    bool played;
    // Such a case is checked in a death test, where only the first failure's text is matched.
    bool endsTheRun = false;   // the one failure ends the test program
  };
  const auto accept = [](QInputDialog* d) { d->accept(); };
  const auto nothing = [](QInputDialog*) {};
  const Case cases[] = {
      {"no dialog at all", [](QInputDialog&, QMessageBox&) {}, accept, kModalDialogLimit,
       {"no QInputDialog came up"}, false},
      {"another dialog instead", [](QInputDialog&, QMessageBox& box) { box.exec(); }, accept, kModalDialogLimit,
       {"a QMessageBox came up instead of the QInputDialog; it was closed", "no QInputDialog came up"}, false},
      {"another dialog after it",
       [](QInputDialog& input, QMessageBox& box) {
         input.exec();
         box.exec();
       },
       accept, kModalDialogLimit, {"a QMessageBox came up after the QInputDialog; it was closed"}, true},
      {"the dialog after the limit",
       [](QInputDialog& input, QMessageBox&) {
         // The local loop holds off the dialog for 500 ms, ten times the 50 ms limit of this case.
         QEventLoop work;
         QTimer::singleShot(500, &work, &QEventLoop::quit);
         work.exec();
         input.exec();
       },
       accept, 50ms, {"no QInputDialog came up within 0.05 s"}, false},
      {"a user's part that does not end",
       [](QInputDialog& input, QMessageBox&) { input.exec(); },
       [](QInputDialog*) {
         // The user's part shows a message box that nothing closes, so it never returns on its
         // own.
         QMessageBox inside;
         inside.exec();
       },
       50ms, {"the user's part in the QInputDialog was not over after 0.05 s; the dialogs still up were closed"},
       true},
      {"a dialog the user's part leaves open",
       [](QInputDialog& input, QMessageBox&) { EXPECT_EQ(input.exec(), QDialog::Rejected); }, nothing, 50ms,
       {"the user's part left the QInputDialog up: it was still up 0.05 s after the part returned, and was closed"},
       true},
      {"a user's part that ends the dialog from the event loop, later",
       [](QInputDialog& input, QMessageBox&) { EXPECT_EQ(input.exec(), QDialog::Accepted); },
       [](QInputDialog* d) { QTimer::singleShot(200ms, d, &QDialog::accept); }, kModalDialogLimit, {}, true},
      {"a program that waits on, in an event loop, after the dialog",
       [](QInputDialog& input, QMessageBox&) {
         input.exec();
         // A shown window and an endless loop keep the code that showed the dialog from returning,
         // with no modal dialog up.
         QWidget waiting;
         waiting.show();
         QEventLoop endless;
         endless.exec();
       },
       accept, 50ms,
       {"the code that showed the QInputDialog had not returned 0.05 s after the dialog had gone, with no modal "
        "dialog up: it waits for something that never comes"},
       true, true},
      {"a program that blocks after the dialog",
       [](QInputDialog& input, QMessageBox&) {
         input.exec();
         // The promise is never fulfilled, so the wait blocks the thread and its event loop never
         // turns.
         std::promise<void> never;
         never.get_future().wait();
       },
       accept, 50ms,
       {"the test's thread did not turn its event loop for 2 s after the user's part in the QInputDialog: it is "
        "blocked"},
       true, true},
  };
  // A run that ends is seen from a copy of the test program, started afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QInputDialog input;
    QMessageBox box;
    if (c.endsTheRun) {
      // The run must end with status 1 and print the failure; Literally keeps the dots and
      // parentheses in that text from acting as pattern characters.
      EXPECT_EXIT(InModalDialog<QInputDialog>([&] { c.open(input, box); }, c.user, c.limit),
                  ::testing::ExitedWithCode(1), Literally(c.failures.front()));
      continue;
    }
    ::testing::TestPartResultArray failures;
    // Starting as the opposite of the expected value means the check below passes only if the
    // call's result set it.
    bool played = !c.played;
    {
      // Failures reported on this thread are collected instead of failing this test; the scope
      // ends the interception before the checks.
      const ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      played = InModalDialog<QInputDialog>([&] { c.open(input, box); }, c.user, c.limit);
    }
    EXPECT_EQ(played, c.played);
    // The number of failures must match exactly, so both missing failures and unexpected extra
    // ones fail the case.
    ASSERT_EQ(failures.size(), int(c.failures.size()));
    for (int i = 0; i < failures.size(); ++i) {
      EXPECT_TRUE(failures.GetTestPartResult(i).nonfatally_failed());
      EXPECT_THAT(failures.GetTestPartResult(i).message(), ::testing::HasSubstr(c.failures[size_t(i)]));
    }
    // Whatever happened, the driver must leave both dialogs hidden and no modal widget active,
    // ready for the next case.
    EXPECT_FALSE(input.isVisible());
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

}  // namespace
