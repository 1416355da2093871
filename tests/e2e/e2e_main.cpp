// main() of the end-to-end tests: the program's own application object on the offscreen
// platform, with a home and a configuration folder of their own (created empty, removed
// at the end), so that the program finds no preferences and writes them where it would
// for a real user.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/TarveloApplication.h"
#include "platform/MsgBox.h"
#include "state_wait.h"
#include "test_env.h"

int main(int argc, char** argv) {
  QTemporaryDir runtime;
  PrepareTestEnvironment(runtime);
  QTemporaryDir home;
  QTemporaryDir config;
  if (!home.isValid() || !config.isValid()) return 2;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  ::testing::InitGoogleTest(&argc, argv);
  TarveloApplication app(argc, argv);
  // From the first window on, the waits for a window on the screen tell its showings apart.
  HidingWatch::Get();
  // A message that no test answered fails that test instead of hanging the run.
  platform::MsgBoxRecorder strayMessages;
  if (!TestFontsReady()) return 2;
  return RUN_ALL_TESTS();
}
