// A full disk loses nothing: the preferences file and a saved picture that were there
// stay byte-identical, and the user is told that the write failed and why, in the
// system's words. The same for a read-only file system. Each case runs on a real 64 KiB
// file system, filled or made read-only, where the test may mount one, and always
// through the write fault seam (failing at flush, or at the opening).
#include <QDir>
#include <QLabel>
#include <cerrno>
#include <memory>
#include <optional>

#include "phasespace/MW.h"
#include "platform/WholeFile.h"
#include "services_fixture.h"
#include "small_disk.h"

namespace {

enum class Disk { Small, Seam };

class FullDisk : public ServicesTest, public ::testing::WithParamInterface<Disk> {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    folder = dir.path() + QStringLiteral("/disk");
    ASSERT_TRUE(QDir().mkpath(folder));
    if (GetParam() == Disk::Small) {
      disk = std::make_unique<SmallDisk>(folder);
      if (!disk->Mounted()) GTEST_SKIP() << "no small file system can be mounted here";
    }
    app->PrefsFolder = platform::FolderItem(folder);
    app->PrefFile = folder + "/" + app->PreferencesFileName;
  }
  void TearDown() override {
    fault.reset();
    disk.reset();
    ServicesTest::TearDown();
  }
  // From here on the disk takes nothing more.
  void MakeFull() {
    if (disk) ASSERT_TRUE(disk->Fill());
    else fault.emplace(platform::WriteStage::Flush, ENOSPC);
  }
  // From here on the disk takes no write at all.
  void MakeReadOnly() {
    if (disk) ASSERT_TRUE(disk->MakeReadOnly());
    else fault.emplace(platform::WriteStage::Open, EROFS);
  }
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QString folder;
  std::unique_ptr<SmallDisk> disk;
  std::optional<platform::ScopedWriteFault> fault;
};

TEST_P(FullDisk, PreferencesFileStaysAsItWas) {
  ASSERT_TRUE(app->WritePreferences());
  const QByteArray before = Bytes(PrefsPath());
  ASSERT_EQ(before.count('\n'), 13);
  MakeFull();
  app->Longueur = 150.0;   // OK in the preferences dialog with a new length
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  EXPECT_FALSE(app->WritePreferences());
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The program's text for the code, then the cause in the system's words.
  EXPECT_EQ(boxes.shown[0].text, "MacPrefsTarvelo.txt: " + SabirBasic::UnKnownError +
                                     " (-36).\nNo space left on device");
  EXPECT_EQ(boxes.shown[0].code, platform::kMsgCaution);
  EXPECT_EQ(boxes.shown[0].title, "Warning !");
  EXPECT_EQ(Bytes(PrefsPath()), before);
  // The next start still finds the former values, with no read error.
  boxes.shown.clear();
  app->Longueur = 109.0;
  app->ReadPreferences();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(app->Longueur, 109.0);
}

TEST_P(FullDisk, SavedPictureStaysAsItWas) {
  MW* mw = MW::Get();
  mw->NewPicture(300, 200);
  const QString path = folder + QStringLiteral("/run1.jpg");
  platform::hooks().saveFile = [&](const QString&, const QString&, const QString&) { return path; };
  app->CurrentPictureFileName = QStringLiteral("Untitled.jpg");
  app->DoSavePicture();   // the picture the user saved earlier
  const QByteArray before = Bytes(path);
  ASSERT_TRUE(before.startsWith("\xff\xd8"));
  ASSERT_EQ(app->CurrentPictureFileName, "run1.jpg");
  app->CurrentPictureFileName = QStringLiteral("other.jpg");

  MakeFull();
  mw->STError->setText(QStringLiteral("Omega = +01.01000 a second stamp"));
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  app->DoSavePicture();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "run1.jpg. " + SabirBasic::WriteFileError + "\nNo space left on device");
  EXPECT_EQ(Bytes(path), before);
  EXPECT_EQ(app->CurrentPictureFileName, "other.jpg");
}

// "Access denied" does not say that the whole file system takes no writes: the
// system's words do. The preferences and a picture saved earlier stay as they were.
TEST_P(FullDisk, ReadOnlyFileSystemIsNamed) {
  ASSERT_TRUE(app->WritePreferences());
  const QByteArray prefsBefore = Bytes(PrefsPath());
  MW* mw = MW::Get();
  mw->NewPicture(300, 200);
  const QString path = folder + QStringLiteral("/run1.jpg");
  platform::hooks().saveFile = [&](const QString&, const QString&, const QString&) { return path; };
  app->DoSavePicture();
  const QByteArray pictureBefore = Bytes(path);
  ASSERT_TRUE(pictureBefore.startsWith("\xff\xd8"));

  MakeReadOnly();
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  app->Longueur = 150.0;
  EXPECT_FALSE(app->WritePreferences());
  app->DoSavePicture();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, "MacPrefsTarvelo.txt: " + SabirBasic::StrAccessDenied + folder +
                                     "\nRead-only file system");
  EXPECT_EQ(boxes.shown[1].text, "run1.jpg. " + SabirBasic::WriteFileError + "\nRead-only file system");
  EXPECT_EQ(Bytes(PrefsPath()), prefsBefore);
  EXPECT_EQ(Bytes(path), pictureBefore);
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDisk, ::testing::Values(Disk::Small, Disk::Seam),
                         [](const auto& info) {
                           return std::string(info.param == Disk::Small ? "SmallFileSystem" : "WriteFault");
                         });

}  // namespace
