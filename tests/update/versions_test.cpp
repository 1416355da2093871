// The version-string routines of the update windows: exact values, and the messages
// shown for texts they cannot read.
#include "update/TSUUpdater.h"
#include "update/UpdateGlobals.h"
#include "update_fixture.h"

namespace {

class VersionsTest : public UpdateTest {};

TEST_F(VersionsTest, GetUpdateVersionOfThreeFields) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // The expected values fit first×100 + second×10 + third, so fields carry into each other:
  // "1.10.0" gives 200, the same as "2.0.0", and "0.1.5" and "0.0.15" both give 15.
  const Case cases[] = {
      {"2.0.3", 203}, {"2.0.0", 200}, {"0.0.0", 0}, {"1.10.0", 200}, {"0.1.5", 15}, {"0.0.15", 15},
      {"a.b.c", 0},   // fields without digits add nothing, and no message is shown
      {"2..3", 203},
  };
  // The recorder collects every box shown while it lives, so the check after the loop proves no
  // case raised a message.
  platform::MsgBoxRecorder boxes;
  for (const Case& c : cases) EXPECT_EQ(UpdateGlobals::GetUpdateVersion(c.text), c.value) << c.text;
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(VersionsTest, GetUpdateVersionReportsOtherFieldCountsAtEveryCall) {
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  // None of these texts has exactly three fields, so each returns 0, and "2.0" is given twice to
  // show that a repeated text is reported again.
  for (const char* text : {"2.0", "2.0.3.1", "203", "2.0"})
    EXPECT_EQ(UpdateGlobals::GetUpdateVersion(text), 0) << text;
  ASSERT_EQ(boxes.shown.size(), 4u);
  EXPECT_EQ(boxes.shown[0].text, "This version string: 2.0 is not correctly formated");
  EXPECT_EQ(boxes.shown[0].code, 64);
  EXPECT_EQ(boxes.shown[0].title, "");
  EXPECT_EQ(boxes.shown[1].text, "This version string: 2.0.3.1 is not correctly formated");
  EXPECT_EQ(boxes.shown[3].text, boxes.shown[0].text);
}

TEST_F(VersionsTest, IsVersionLessThanComparesThreeFields) {
  struct Case {
    const char* first;
    const char* second;
    bool less;
  };
  // Only the first three fields take part, so a fourth field changes neither direction of the
  // comparison.
  const Case cases[] = {
      {"2.0.3", "2.0.3", false},
      {"1.9.0", "1.10.0", true},    // w = 3: 1009 against 1010
      {"1.10.0", "1.9.0", false},
      {"1.2.10", "1.2.9", true},    // the third field reads as decimals: 0.10 < 0.9
      {"1.2.3", "1.2.4.7", true},   // the fourth field is ignored
      {"1.2.4.7", "1.2.4", false},
      {"2.0.0", "1.99.99", false},
  };
  platform::MsgBoxRecorder boxes;
  UpdateDlg* dlg = UpdateDlg::Get();
  for (const Case& c : cases)
    EXPECT_EQ(dlg->IsVersionLessThan(c.first, c.second), c.less) << c.first << " < " << c.second;
  EXPECT_TRUE(boxes.shown.empty());
}

// The first malformed pair shows one message; later malformed pairs, even with a "Not Found" text,
// add no box, yet each one still clears AfficheSiUpToDate.
TEST_F(VersionsTest, IsVersionLessThanShowsOneBadFormatMessageInTheDialogsLife) {
  SetLanguage(0);
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  UpdateDlg* dlg = UpdateDlg::Get();
  // Set beforehand so the next check proves that a malformed pair clears it.
  SparkleModule::AfficheSiUpToDate = true;
  EXPECT_FALSE(dlg->IsVersionLessThan("1.2.3.4", "1.2.3.5"));
  EXPECT_FALSE(SparkleModule::AfficheSiUpToDate);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "Warging ! The version numbers 1.2.3.4 or \"1.2.3.5\" are not well formatted");
  EXPECT_EQ(boxes.shown[0].code, 0);

  // Set again so the check below shows the flag is cleared without a second message.
  SparkleModule::AfficheSiUpToDate = true;
  EXPECT_FALSE(dlg->IsVersionLessThan("1.2", "1.2.3"));
  EXPECT_FALSE(dlg->IsVersionLessThan("1.2", "Not Found"));
  EXPECT_FALSE(SparkleModule::AfficheSiUpToDate);
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(VersionsTest, IsVersionLessThanShowsTheNotFoundMessage) {
  // Language 1 selects the French text expected below.
  SetLanguage(1);
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  // A second text containing "Not Found" gives the missing description file message instead of the
  // format one.
  EXPECT_FALSE(UpdateDlg::Get()->IsVersionLessThan("1.2", "Error 404 Not Found"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8("Le fichier de description:\n n'a pas été trouvé."));
}

TEST_F(VersionsTest, SelfChecksShowNothing) {
  platform::MsgBoxRecorder boxes;
  // Each of the three classes runs its own CheckVersion, and none may show a box.
  UpdateDlg::Get()->CheckVersion();
  WEventLog::Get()->CheckVersion();
  TSUUpdater().CheckVersion();
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
