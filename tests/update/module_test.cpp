// The update module's entry points: loading the checker at start-up, the check
// command with and without a network, and the start-up preference.
#include <QLabel>
#include <QSignalSpy>

#include "app/MenuAccessors.h"
#include "platform/FileRef.h"
#include "update/TSUUpdater.h"
#include "update_fixture.h"

namespace {

class ModuleTest : public UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    // Language 0 gives the English texts, so every message text compared in this file is its
    // English form.
    SetLanguage(0);
  }
  // Waits for the check the updater is running, if any.
  static void WaitForCheck() {
    // Returns at once when no updater was stored or it is idle, so it can follow paths that
    // started nothing. A fatal failure from the wait ends only this helper, and the calling test
    // goes on to its next checks.
    if (!SparkleModule::Sparkle || !SparkleModule::Sparkle->IsChecking()) return;
    QSignalSpy done(SparkleModule::Sparkle, &SUUpdaterMBS::CheckFinished);
    ASSERT_TRUE(done.wait(kNetworkWaitMs));
  }
};

// The fixture points the checker at a Sparkle.framework folder in a fresh temporary directory, but
// no settings are written, so that folder never exists here.
TEST_F(ModuleTest, MissingCheckerFailsOnceAndTheCommandReportsIt) {
  // No "Sparkle.framework" folder: the load fails, the menu item stays as it was.
  MenuCheckUpdate()->SetVisible(false);
  {
    // The inner scope ends this recorder before the second one starts, so each list holds only its
    // own section's boxes.
    platform::MsgBoxRecorder boxes;
    boxes.AnswerAllWith(platform::kMsgOk);
    SparkleModule::InitSparkle();
    EXPECT_EQ(Texts(boxes), QStringList{"Failed to initialize Sparkle"});
  }
  EXPECT_FALSE(SparkleModule::gSparkleOn);
  // A failed load stores no updater and leaves the menu item hidden, as it was set above.
  EXPECT_EQ(SparkleModule::Sparkle, nullptr);
  EXPECT_FALSE(MenuCheckUpdate()->Visible());

  // The command with a network: the warning, the network read-out again, the failure.
  App::Get()->IPAdress.clear();
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  SparkleModule::VerifieMiseAJour();
  EXPECT_EQ(Texts(boxes), (QStringList{SparkleModule::StrWarningForUpdate, "Failed to initialize Sparkle"}));
  EXPECT_EQ(App::Get()->IPAdress, "10.1.2.3");
  // The command leaves the About dialog created but hidden.
  ASSERT_TRUE(AboutDlg::Exists());
  EXPECT_FALSE(AboutDlg::Get()->isVisible());
  // Each box here carries code 0 and an empty title.
  for (const auto& m : boxes.shown) {
    EXPECT_EQ(m.code, 0);
    EXPECT_EQ(m.title, "");
  }
}

TEST_F(ModuleTest, SettingsWithoutAUsableFeedDoNotLoad) {
  // Four feed values, each rejected at load time with one box and the flag off; each value is
  // streamed into the failure output to name the case.
  for (const char* feed : {"http://updates.quorvane.example/appcast.xml", "ftp://127.0.0.1/a.xml",
                           "not an address", ""}) {
    WriteSettings(feed);
    platform::MsgBoxRecorder boxes;
    boxes.AnswerAllWith(platform::kMsgOk);
    SparkleModule::InitSparkle();
    EXPECT_EQ(Texts(boxes), QStringList{"Failed to initialize Sparkle"}) << feed;
    EXPECT_FALSE(SparkleModule::gSparkleOn) << feed;
  }
}

TEST_F(ModuleTest, NoFolderReferenceSaysNilFolderItem) {
  // An empty FolderItem in place of the fixture's folder yields its own message, different from
  // the one for a missing folder.
  SparkleModule::SetFrameworkFolderForTests(platform::FolderItem());
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  SparkleModule::InitSparkle();
  EXPECT_EQ(Texts(boxes), QStringList{"Nil folder item"});
  EXPECT_FALSE(SparkleModule::gSparkleOn);
}

TEST_F(ModuleTest, LoadedCheckerWithoutStartupCheckShowsNothing) {
  // With a reachable feed and no start-up check, loading shows nothing, makes the menu item
  // visible and sends no request, so the load alone does not fetch the feed.
  LoopbackServer server;
  WriteSettings(server.Url());
  MenuCheckUpdate()->SetVisible(false);
  platform::MsgBoxRecorder boxes;
  SparkleModule::CheckAtStart = false;
  SparkleModule::InitSparkle();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(SparkleModule::gSparkleOn);
  ASSERT_NE(SparkleModule::Sparkle, nullptr);
  EXPECT_FALSE(SparkleModule::Sparkle->IsChecking());
  EXPECT_TRUE(MenuCheckUpdate()->Visible());
  EXPECT_EQ(server.requests, 0);
}

TEST_F(ModuleTest, StartupCheckRunsEvenWithoutANetwork) {
  LoopbackServer server;
  server.body = "<rss version=\"2.0\"><channel></channel></rss>";
  WriteSettings(server.Url());
  // The network is off before the load, yet the start-up check still fetches once. Its warning is
  // the first box, and the empty channel ends in the two event-log rows checked last.
  connected = false;
  SparkleModule::CheckAtStart = true;
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  SparkleModule::InitSparkle();
  ASSERT_NE(SparkleModule::Sparkle, nullptr);
  EXPECT_TRUE(SparkleModule::Sparkle->IsChecking());
  WaitForCheck();
  EXPECT_EQ(server.requests, 1);
  // At least one box is required; only the first, the warning, is pinned here.
  ASSERT_GE(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, SparkleModule::StrWarningForUpdate);
  EXPECT_EQ(LogRows(), (QStringList{"didFinishLoadingAppcast", "updaterDidNotFindUpdate"}));
}

TEST_F(ModuleTest, CheckCommandWithoutANetworkOnlySaysSo) {
  LoopbackServer server;
  WriteSettings(server.Url());
  SparkleModule::InitSparkle();
  // The network goes off only after a successful load, so only the command sees it missing. The
  // command shows one box and leaves the updater idle.
  connected = false;
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  SparkleModule::VerifieMiseAJour();
  EXPECT_EQ(Texts(boxes),
            QStringList{"You are not connected to a network.\nYou cannot check for update..."});
  EXPECT_FALSE(SparkleModule::Sparkle->IsChecking());
}

TEST_F(ModuleTest, CheckCommandWithTheCheckerLoadedAsksForACheck) {
  LoopbackServer server;
  server.body = "<rss version=\"2.0\"><channel></channel></rss>";
  WriteSettings(server.Url());
  SparkleModule::InitSparkle();
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  SparkleModule::VerifieMiseAJour();
  // Checked before waiting: the warning is shown when the command is given, ahead of the end of
  // the check.
  EXPECT_EQ(Texts(boxes), QStringList{SparkleModule::StrWarningForUpdate});
  WaitForCheck();
  EXPECT_EQ(server.requests, 1);
  // With the checker's own message at the end: up to date.
  ASSERT_EQ(boxes.shown.size(), 2u);
  // StrYourApp, the application name and StrUptoDate joined, as the texts test lists them.
  EXPECT_EQ(boxes.shown[1].text, "Your application Tarvelo is uptodate.");
}

TEST_F(ModuleTest, CheckWithoutAnUpdaterTakesTheNotLoadedPath) {
  // A start-up cut short after the flag went on and before an updater was stored.
  SparkleModule::gSparkleOn = true;
  ASSERT_EQ(SparkleModule::Sparkle, nullptr);
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  // Both argument values take the same path when there is no updater, each showing the warning and
  // then the load-failure text.
  SparkleModule::CheckUpdate(true);
  SparkleModule::CheckUpdate(false);
  EXPECT_EQ(Texts(boxes), (QStringList{SparkleModule::StrWarningForUpdate, "Failed to initialize Sparkle",
                                       SparkleModule::StrWarningForUpdate, "Failed to initialize Sparkle"}));
}

TEST_F(ModuleTest, CheckersExceptionIsShownAndEndsTheRoutine) {
  LoopbackServer server;
  WriteSettings(server.Url());
  SparkleModule::InitSparkle();
  ASSERT_NE(SparkleModule::Sparkle, nullptr);
  SUUpdaterMBS::UnloadForTests();   // the checker has lost its feed address
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  // The checker's error text becomes the second box, and nothing follows it.
  SparkleModule::VerifieMiseAJour();
  EXPECT_EQ(Texts(boxes), (QStringList{SparkleModule::StrWarningForUpdate,
                                       "The update checker has no feed address."}));

}

TEST_F(ModuleTest, StartupPreferenceLines) {
  // First half: writing puts exactly two lines, the label CheckAtStart and then true or false,
  // between the caller's marker lines.
  const platform::FolderItem file(dir.path() + "/prefs.txt");
  for (bool value : {true, false}) {
    SparkleModule::CheckAtStart = value;
    auto out = platform::TextOutputStream::Create(file);
    ASSERT_TRUE(out);
    out->WriteLine("before");
    SparkleModule::WriteCheckStartPrefs(*out);
    out->WriteLine("after");
    ASSERT_TRUE(out->Close());
    QFile f(file.AbsolutePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty piece after the final line end, which leaves four lines.
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{"before", "CheckAtStart", value ? "true" : "false", "after"}));
  }

  struct Case {
    const char* label;
    const char* value;
    bool result;
  };
  // Reading ignores the label line's content, so any label followed by true gives true. Only the
  // exact text true sets the flag; 1, yes or an empty line give false.
  const Case cases[] = {{"CheckAtStart", "true", true}, {"anything at all", "true", true},
                        {"CheckAtStart", "false", false}, {"CheckAtStart", "1", false},
                        {"CheckAtStart", "yes", false}, {"CheckAtStart", "", false}};
  for (const Case& c : cases) {
    QFile f(file.AbsolutePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(c.label) + "\n" + c.value + "\nnext\n");
    f.close();
    auto in = platform::TextInputStream::Open(file);
    ASSERT_TRUE(in);
    // The flag starts opposite to the expected result, so each case proves that the read wrote it.
    SparkleModule::CheckAtStart = !c.result;
    SparkleModule::ReadCheckStartPrefs(*in);
    EXPECT_EQ(SparkleModule::CheckAtStart, c.result) << c.label << " / " << c.value;
    EXPECT_EQ(in->ReadLine(), "next");   // exactly two lines read
  }
}

}  // namespace
