// The bundle's pictures and click sound: loaded from the resources folder, kept once
// loaded, tried again while missing (pictures) or tried once only (the sound).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/BundleResources.h"
#include "platform/Resources.h"

namespace {

struct Pic {
  std::shared_ptr<QImage> (*fn)();
  const char* file;
  QSize size;
};

const Pic kPictures[] = {
    {FileNew32x32, "FileNew32x32.jpg", {32, 32}},
    {FileOpen32x32, "FileOpen32x32.jpg", {32, 32}},
    {IconeSave, "IconeSave.bmp", {32, 32}},
    {IconeSaveAs, "IconeSaveAs.bmp", {32, 32}},
    {FlagFrance32x32, "FlagFrance32x32.jpg", {32, 32}},
    {FlagUSA32x32, "FlagUSA32x32.jpg", {32, 32}},
    {IconShutDown32x32, "Icon ShutDown32x32.jpg", {32, 32}},
    {DuffingEqu, "DuffingEqu.jpg", {0, 0}},   // any size
    {Icon128, "Icon128.jpg", {128, 128}},
};

// The bundle shipped with the build: <build>/Resources, beside bin/.
QString BuildResources() { return QDir(platform::ExecutableFolder()).absoluteFilePath("../Resources"); }

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetResourcesFolderOverride({});
    ResetBundleResourcesForTests();
  }
  void TearDown() override { SetUp(); }

  // An installed tree, <prefix>/share/tarvelo/Resources, filled with the given files
  // from the build's bundle.
  QString MakeInstalled(const QStringList& files) {
    const QString res = prefix_.filePath("share/tarvelo/Resources");
    QDir().mkpath(res);
    for (const QString& f : files) QFile::copy(QDir(BuildResources()).filePath(f), QDir(res).filePath(f));
    return res;
  }
  QTemporaryDir prefix_;
};

}  // namespace

TEST_F(BundleTest, BuildTreeBundleGivesEveryPictureAndTheSound) {
  ASSERT_TRUE(QFileInfo(platform::ResourcesFolder()).isDir()) << platform::ResourcesFolder().toStdString();
  for (const Pic& p : kPictures) {
    SCOPED_TRACE(p.file);
    std::shared_ptr<QImage> img = p.fn();
    ASSERT_TRUE(img);
    EXPECT_FALSE(img->isNull());
    EXPECT_EQ(img->format(), QImage::Format_RGB32);
    if (!p.size.isEmpty()) {
      EXPECT_EQ(img->size(), p.size);
    }
    EXPECT_EQ(p.fn(), img);   // the same shared picture on every call
  }
  std::shared_ptr<platform::Sound> s = click();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->Path().endsWith("/click.wav"));
  EXPECT_EQ(click(), s);
}

TEST_F(BundleTest, InstalledTreeIsReadThroughTheResourcesFolder) {
  QStringList all = {"click.wav"};
  for (const Pic& p : kPictures) all << p.file;
  const QString res = MakeInstalled(all);
  platform::SetResourcesFolderOverride(res);
  for (const Pic& p : kPictures) {
    SCOPED_TRACE(p.file);
    ASSERT_TRUE(p.fn());
  }
  ASSERT_TRUE(click());
  EXPECT_EQ(QFileInfo(click()->Path()).absolutePath(), QFileInfo(res).absoluteFilePath());
}

TEST_F(BundleTest, MissingPictureIsTriedAgainUntilItLoadsThenKept) {
  const QString res = MakeInstalled({"Icon128.jpg"});
  platform::SetResourcesFolderOverride(res);
  // A name without the blank after "Icon" is not the shut-down picture.
  QFile::copy(QDir(BuildResources()).filePath("Icon ShutDown32x32.jpg"), QDir(res).filePath("IconShutDown32x32.jpg"));
  EXPECT_FALSE(IconShutDown32x32());
  EXPECT_FALSE(IconShutDown32x32());

  QFile::copy(QDir(BuildResources()).filePath("Icon ShutDown32x32.jpg"), QDir(res).filePath("Icon ShutDown32x32.jpg"));
  std::shared_ptr<QImage> loaded = IconShutDown32x32();
  ASSERT_TRUE(loaded);
  // Once loaded it is kept, even when the file goes away.
  QFile::remove(QDir(res).filePath("Icon ShutDown32x32.jpg"));
  EXPECT_EQ(IconShutDown32x32(), loaded);

  // A file that is no picture gives nothing, and is tried again.
  QFile bad(QDir(res).filePath("DuffingEqu.jpg"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture");
  bad.close();
  EXPECT_FALSE(DuffingEqu());
  QFile::remove(bad.fileName());
  QFile::copy(QDir(BuildResources()).filePath("DuffingEqu.jpg"), bad.fileName());
  EXPECT_TRUE(DuffingEqu());
}

TEST_F(BundleTest, SoundIsTriedOnceOnly) {
  const QString res = MakeInstalled({});
  platform::SetResourcesFolderOverride(res);
  EXPECT_FALSE(click());
  QFile::copy(QDir(BuildResources()).filePath("click.wav"), QDir(res).filePath("click.wav"));
  EXPECT_FALSE(click());   // missing at the first call: missing for the whole run

  ResetBundleResourcesForTests();
  std::shared_ptr<platform::Sound> s = click();
  ASSERT_TRUE(s);
  QFile::remove(QDir(res).filePath("click.wav"));
  EXPECT_EQ(click(), s);
}

TEST_F(BundleTest, NoResourcesFolderGivesNothing) {
  platform::SetResourcesFolderOverride(prefix_.filePath("no/such/folder"));
  for (const Pic& p : kPictures) EXPECT_FALSE(p.fn()) << p.file;
  EXPECT_FALSE(click());
}
