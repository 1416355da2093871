// The tests' modal-dialog driver: every way a dialog test could hang ends in a failure
// that says what happened, with the dialogs concerned closed and the driver back.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <functional>
#include <vector>

#include "modal_dialog.h"

namespace {

using namespace std::chrono_literals;

TEST(ModalDialogDriver, EndsEveryWayOfHangingWithAFailureThatSaysIt) {
  struct Case {
    const char* name;
    std::function<void(QInputDialog&, QMessageBox&)> open;   // the program's part
    std::function<void(QInputDialog*)> user;
    std::chrono::milliseconds limit;
    std::vector<const char*> failures;   // what the failures say, in their order
    bool played;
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
         QEventLoop work;
         QTimer::singleShot(500, &work, &QEventLoop::quit);
         work.exec();
         input.exec();
       },
       accept, 50ms, {"no QInputDialog came up within 0.05 s"}, false},
      {"a user's part that does not end",
       [](QInputDialog& input, QMessageBox&) { input.exec(); },
       [](QInputDialog*) {
         QMessageBox inside;
         inside.exec();
       },
       50ms, {"the user's part in the QInputDialog was not over after 0.05 s; the dialogs still up were closed"},
       true},
      {"a dialog the user's part leaves open", [](QInputDialog& input, QMessageBox&) { input.exec(); }, nothing,
       kModalDialogLimit, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QInputDialog input;
    QMessageBox box;
    ::testing::TestPartResultArray failures;
    bool played = !c.played;
    {
      const ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      played = InModalDialog<QInputDialog>([&] { c.open(input, box); }, c.user, c.limit);
    }
    EXPECT_EQ(played, c.played);
    ASSERT_EQ(failures.size(), int(c.failures.size()));
    for (int i = 0; i < failures.size(); ++i) {
      EXPECT_TRUE(failures.GetTestPartResult(i).nonfatally_failed());
      EXPECT_THAT(failures.GetTestPartResult(i).message(), ::testing::HasSubstr(c.failures[size_t(i)]));
    }
    EXPECT_FALSE(input.isVisible());
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

}  // namespace
