// main() of every test binary: a QApplication on the offscreen platform, with the
// configuration and runtime folders kept away from the user's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "platform/MsgBox.h"
#include "state_wait.h"
#include "test_env.h"

int main(int argc, char** argv) {
  QTemporaryDir runtime;
  PrepareTestEnvironment(runtime);
  QTemporaryDir config;
  if (config.isValid()) qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  // From the first window on, the waits for a window on the screen tell its showings apart.
  HidingWatch::Get();
  // No test may leave a real message box waiting for a click: a message that no test
  // answered fails that test instead of hanging the run.
  platform::MsgBoxRecorder strayMessages;
  if (!TestFontsReady()) return 2;
  return RUN_ALL_TESTS();
}
