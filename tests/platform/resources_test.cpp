// Locating the bundle's resources folder from the executable, in the build tree
// and in the installed tree.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "platform/Resources.h"

using namespace platform;

namespace {

// Each test gets a fresh temporary root, so the build and installed layouts built under it never
// meet across tests.
class ResourcesTest : public ::testing::Test {
 protected:
  QTemporaryDir root;
  // Passing an empty string clears an override; doing it here keeps one test's folders from
  // leaking into the next, and into other suites that use the real executable folder.
  void TearDown() override {
    SetExecutableFolderOverride({});
    SetResourcesFolderOverride({});
  }
  // Creates the folder `rel` under the root (with any parents) and returns its full path, so a
  // layout exists on disk before ResourcesFolder looks for it.
  QString Make(const QString& rel) {
    const QString p = root.path() + u'/' + rel;
    EXPECT_TRUE(QDir().mkpath(p));
    return p;
  }
};

TEST_F(ResourcesTest, ExecutableFolderIsTheProgramsOwn) {
  EXPECT_EQ(ExecutableFolder(), QCoreApplication::applicationDirPath());
  // The override is given with a trailing slash but read back without it, so callers can join
  // names with a single '/'.
  SetExecutableFolderOverride(root.path() + QStringLiteral("/bin/"));
  EXPECT_EQ(ExecutableFolder(), root.path() + QStringLiteral("/bin"));
}

TEST_F(ResourcesTest, BuildTreeLayout) {
  // Build layout: `Resources` sits next to `bin`, one level above the executable folder.
  SetExecutableFolderOverride(Make(QStringLiteral("build/bin")));
  const QString res = Make(QStringLiteral("build/Resources"));
  EXPECT_EQ(ResourcesFolder(), res);
}

TEST_F(ResourcesTest, InstalledTreeLayout) {
  // Installed layout: the folder is looked up under `share/tarvelo/` beside `bin`.
  SetExecutableFolderOverride(Make(QStringLiteral("usr/bin")));
  const QString res = Make(QStringLiteral("usr/share/tarvelo/Resources"));
  EXPECT_EQ(ResourcesFolder(), res);
}

TEST_F(ResourcesTest, BuildTreeWinsWhenBothExist) {
  SetExecutableFolderOverride(Make(QStringLiteral("p/bin")));
  const QString build = Make(QStringLiteral("p/Resources"));
  Make(QStringLiteral("p/share/tarvelo/Resources"));
  EXPECT_EQ(ResourcesFolder(), build);
}

TEST_F(ResourcesTest, NoResourcesFolderGivesEmpty) {
  // With neither layout present the answer is an empty string rather than a guessed path.
  SetExecutableFolderOverride(Make(QStringLiteral("lonely/bin")));
  EXPECT_EQ(ResourcesFolder(), QString());
  // A file of that name is no folder.
  QFile f(root.path() + QStringLiteral("/lonely/Resources"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_EQ(ResourcesFolder(), QString());
}

TEST_F(ResourcesTest, OverrideWinsAndClears) {
  SetExecutableFolderOverride(Make(QStringLiteral("b/bin")));
  const QString res = Make(QStringLiteral("b/Resources"));
  // The override is returned as given even though `elsewhere` was never created, so it skips the
  // existence check the layouts get.
  SetResourcesFolderOverride(root.path() + QStringLiteral("/elsewhere"));
  EXPECT_EQ(ResourcesFolder(), root.path() + QStringLiteral("/elsewhere"));
  SetResourcesFolderOverride({});
  EXPECT_EQ(ResourcesFolder(), res);
}

}  // namespace
