// File references, their error codes, and text files written atomically and read
// line by line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/FileRef.h"

using namespace platform;

namespace {

// Fixture that gives each test a fresh temporary folder, which QTemporaryDir removes together with
// its contents when the fixture is destroyed.
class FileRefTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Builds a reference to a path inside the temporary folder. Nothing is created, so the path may
  // name a file or folder that does not exist.
  FolderItem Item(const QString& rel) const { return FolderItem(dir.path() + u'/' + rel); }
  // Writes the bytes exactly as given, with no line-end translation, so tests control every byte.
  // ASSERT_TRUE in this void helper ends only the helper on failure, not the calling test.
  static void WriteRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static QByteArray ReadRaw(const QString& path) {
    QFile f(path);
    // An unreadable or missing file reads as "<missing>", so it never equals any expected content,
    // not even an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // A folder where nothing may be created: a read-only folder for an ordinary user;
  // root ignores permission bits, so it gets the kernel's /sys instead.
  QString DeniedFolder() {
    // Returns an empty string when running as root and /sys is not a folder; the caller skips the
    // test on empty.
    if (::geteuid() == 0) return QFileInfo(QStringLiteral("/sys")).isDir() ? QStringLiteral("/sys") : QString();
    const QString p = dir.path() + QStringLiteral("/locked");
    QDir().mkdir(p);
    // Owner may list and enter the folder but not add entries to it, so creating anything inside
    // fails.
    QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return p;
  }
};

TEST_F(FileRefTest, NamesParentsAndChildren) {
  const FolderItem folder(dir.path());
  const FolderItem child = folder.Child(QStringLiteral("MacPrefsTarvelo.txt"));
  EXPECT_EQ(child.AbsolutePath(), dir.path() + QStringLiteral("/MacPrefsTarvelo.txt"));
  EXPECT_EQ(child.DisplayName(), QStringLiteral("MacPrefsTarvelo.txt"));
  EXPECT_EQ(child.Parent().AbsolutePath(), folder.AbsolutePath());
  EXPECT_FALSE(child.Exists());
  EXPECT_TRUE(folder.Exists());
  EXPECT_TRUE(folder.IsFolder());
  // Both the ".." step and the trailing slash are resolved: a/../b/ becomes b.
  EXPECT_EQ(FolderItem(dir.path() + QStringLiteral("/a/../b/")).AbsolutePath(), dir.path() + QStringLiteral("/b"));
  EXPECT_EQ(FolderItem(QStringLiteral("/")).DisplayName(), QStringLiteral("/"));
  EXPECT_TRUE(FolderItem(QStringLiteral("/")).Parent().IsNull());
  EXPECT_EQ(FolderItem(QStringLiteral("/")).Child(QStringLiteral("tmp")).AbsolutePath(), QStringLiteral("/tmp"));
  EXPECT_TRUE(FolderItem().IsNull());
  EXPECT_FALSE(FolderItem().Exists());
  // Names that cannot form a child: no reference, and the parent says why.
  for (const char* bad : {"", ".", "..", "a/b"}) {
    // A fresh reference for each name, so the checked error code comes from this Child call alone.
    const FolderItem p(dir.path());
    EXPECT_TRUE(p.Child(QString::fromLatin1(bad)).IsNull()) << bad;
    EXPECT_EQ(p.LastErrorCode(), kFileInvalidName) << bad;
  }
}

TEST_F(FileRefTest, CopiesShareTheirErrorCode) {
  FolderItem a = Item(QStringLiteral("missing/x"));
  // b is a const copy, yet it reports the error from a's failed call, so the error code is shared
  // between copies.
  const FolderItem b = a;
  EXPECT_FALSE(a.CreateAsFolder());
  EXPECT_EQ(b.LastErrorCode(), kFileDestNotExist);
}

TEST_F(FileRefTest, CreateFolderAndDelete) {
  FolderItem f = Item(QStringLiteral("Quorvane"));
  EXPECT_TRUE(f.CreateAsFolder());
  EXPECT_EQ(f.LastErrorCode(), kFileOk);
  EXPECT_TRUE(f.IsFolder());
  // Creating a folder that already exists counts as success.
  EXPECT_TRUE(f.CreateAsFolder());  // already there
  FolderItem deeper = Item(QStringLiteral("no/such/folder"));
  // Only the last level is created; missing intermediate folders give kFileDestNotExist.
  EXPECT_FALSE(deeper.CreateAsFolder());
  EXPECT_EQ(deeper.LastErrorCode(), kFileDestNotExist);
  EXPECT_TRUE(f.Delete());
  EXPECT_FALSE(f.Exists());
  // A second delete fails and reports kFileNotFound.
  EXPECT_FALSE(f.Delete());
  EXPECT_EQ(f.LastErrorCode(), kFileNotFound);
  FolderItem null;
  EXPECT_FALSE(null.CreateAsFolder());
  EXPECT_EQ(null.LastErrorCode(), kFileInvalidName);
}

TEST_F(FileRefTest, PermissionFailuresAreAccessDenied) {
  const QString denied = DeniedFolder();
  // Only root without a /sys folder reaches this skip.
  if (denied.isEmpty()) GTEST_SKIP() << "no folder that refuses writing";
  FolderItem sub(denied + QStringLiteral("/tarvelo-test-folder"));
  EXPECT_FALSE(sub.CreateAsFolder());
  EXPECT_EQ(sub.LastErrorCode(), kFileAccessDenied);
  const FolderItem file(denied + QStringLiteral("/tarvelo-test.txt"));
  // A failed Create returns null, leaves the error on the reference, and leaves no file behind.
  EXPECT_EQ(TextOutputStream::Create(file), nullptr);
  EXPECT_EQ(file.LastErrorCode(), kFileAccessDenied);
  EXPECT_FALSE(file.Exists());
}

TEST_F(FileRefTest, WritesLinesWithLineFeeds) {
  const FolderItem f = Item(QStringLiteral("prefs.txt"));
  auto out = TextOutputStream::Create(f);
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->WriteLine(QStringLiteral("PrefsVersion")));
  EXPECT_TRUE(out->WriteLine(QStringLiteral("2")));
  EXPECT_TRUE(out->WriteLine(QStringLiteral("Préférences")));
  EXPECT_TRUE(out->WriteLine(QString()));
  // Lines go somewhere else until Close, so the target path does not exist yet.
  EXPECT_FALSE(f.Exists()) << "nothing replaces the file before Close";
  EXPECT_TRUE(out->Close());
  EXPECT_EQ(f.LastErrorCode(), kFileOk);
  // Each line ends in one LF and text is UTF-8: é becomes the bytes C3 A9, and the empty last line
  // adds a lone LF.
  EXPECT_EQ(ReadRaw(f.AbsolutePath()), QByteArray("PrefsVersion\n2\nPr\xc3\xa9" "f\xc3\xa9rences\n\n"));
}

TEST_F(FileRefTest, AbandonedWriteKeepsTheOldFile) {
  const FolderItem f = Item(QStringLiteral("prefs.txt"));
  WriteRaw(f.AbsolutePath(), "old\n");
  {
    auto out = TextOutputStream::Create(f);
    ASSERT_NE(out, nullptr);
    out->WriteLine(QStringLiteral("new"));
  }  // destroyed without Close
  EXPECT_EQ(ReadRaw(f.AbsolutePath()), QByteArray("old\n"));
  // Only prefs.txt remains, so an abandoned stream leaves no extra file in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("prefs.txt")});
}

// A write that fails part-way (here: the file size limit) leaves the old file whole.
TEST_F(FileRefTest, FailedWriteKeepsTheOldFile) {
  const FolderItem f = Item(QStringLiteral("prefs.txt"));
  WriteRaw(f.AbsolutePath(), "old contents\n");
  auto out = TextOutputStream::Create(f);
  ASSERT_NE(out, nullptr);
  // SIGXFSZ is ignored so that passing the size limit makes writes fail with an error instead of
  // ending the process; the previous handler is restored afterwards.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 64;
  // Only the soft limit is lowered, so restoring the saved limits later needs no privilege. 400
  // lines of 201 bytes, 80,400 bytes in all, go far past 64.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool allWritten = true;
  const QString line(200, u'x');
  // WriteLine is on the left of &&, so it is still called on every pass after a failure.
  for (int i = 0; i < 400; ++i) allWritten = out->WriteLine(line) && allWritten;
  const bool closed = out->Close();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(allWritten && closed);
  EXPECT_FALSE(closed);
  EXPECT_NE(f.LastErrorCode(), kFileOk);
  EXPECT_EQ(ReadRaw(f.AbsolutePath()), QByteArray("old contents\n"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("prefs.txt")});
  // Once Close has failed, the stream refuses further lines.
  EXPECT_FALSE(out->WriteLine(QStringLiteral("more")));
}

TEST_F(FileRefTest, CreateFailures) {
  const FolderItem noFolder = Item(QStringLiteral("missing/prefs.txt"));
  EXPECT_EQ(TextOutputStream::Create(noFolder), nullptr);
  EXPECT_EQ(noFolder.LastErrorCode(), kFileDestNotExist);
  FolderItem folder = Item(QStringLiteral("sub"));
  ASSERT_TRUE(folder.CreateAsFolder());
  EXPECT_EQ(TextOutputStream::Create(folder), nullptr);
  // A folder cannot be the target of a text file: kFileInvalidName.
  EXPECT_EQ(folder.LastErrorCode(), kFileInvalidName);
  const FolderItem null;
  EXPECT_EQ(TextOutputStream::Create(null), nullptr);
  EXPECT_EQ(null.LastErrorCode(), kFileInvalidName);
}

TEST_F(FileRefTest, ReadsEveryKindOfLineEnd) {
  const FolderItem f = Item(QStringLiteral("in.txt"));
  // CR, CRLF and LF each end one line. "\r\r" and "\n\n" each yield an empty line, and the
  // unterminated "last" is still returned.
  WriteRaw(f.AbsolutePath(), "mac\rlines\r\rdos\r\nunix\n\nlast");
  auto in = TextInputStream::Open(f);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(f.LastErrorCode(), kFileOk);
  QStringList got;
  while (!in->EndOfFile()) got << in->ReadLine();
  EXPECT_EQ(got, (QStringList{"mac", "lines", "", "dos", "unix", "", "last"}));
  // Reading past the end gives an empty string and stays at the end.
  EXPECT_EQ(in->ReadLine(), QString());  // past the end: empty lines
  EXPECT_TRUE(in->EndOfFile());
}

TEST_F(FileRefTest, ReadsBackWhatWasWritten) {
  const FolderItem f = Item(QStringLiteral("round.txt"));
  const QStringList lines{QStringLiteral("Langage"), QStringLiteral("1"), QStringLiteral("Français"),
                          QString(), QStringLiteral("109.00000")};
  auto out = TextOutputStream::Create(f);
  ASSERT_NE(out, nullptr);
  for (const QString& l : lines) out->WriteLine(l);
  ASSERT_TRUE(out->Close());
  auto in = TextInputStream::Open(f);
  ASSERT_NE(in, nullptr);
  QStringList got;
  while (!in->EndOfFile()) got << in->ReadLine();
  EXPECT_EQ(got, lines);
  // After Close the stream reports end of file.
  in->Close();
  EXPECT_TRUE(in->EndOfFile());
}

TEST_F(FileRefTest, ReadsLatin1WhenNotUtf8) {
  const FolderItem f = Item(QStringLiteral("old.txt"));
  // Byte E7 followed by 'a' is not valid UTF-8, so the line is decoded as Latin-1, giving ç. The
  // lone CR ends the line.
  WriteRaw(f.AbsolutePath(), "Fran\xe7" "ais\r");
  auto in = TextInputStream::Open(f);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->ReadLine(), QStringLiteral("Français"));
}

TEST_F(FileRefTest, OpenFailures) {
  const FolderItem missing = Item(QStringLiteral("nothing.txt"));
  EXPECT_EQ(TextInputStream::Open(missing), nullptr);
  EXPECT_EQ(missing.LastErrorCode(), kFileNotFound);
  const FolderItem noFolder = Item(QStringLiteral("none/nothing.txt"));
  EXPECT_EQ(TextInputStream::Open(noFolder), nullptr);
  EXPECT_EQ(noFolder.LastErrorCode(), kFileDestNotExist);
  // An existing folder opened for reading gives kFileInvalidName.
  const FolderItem folder(dir.path());
  EXPECT_EQ(TextInputStream::Open(folder), nullptr);
  EXPECT_EQ(folder.LastErrorCode(), kFileInvalidName);
  // Root reads regardless of permission bits, so this case runs only for an ordinary user.
  if (::geteuid() != 0) {
    const FolderItem locked = Item(QStringLiteral("locked.txt"));
    WriteRaw(locked.AbsolutePath(), "x\n");
    // Write-only for the owner, so opening for reading is refused.
    QFile::setPermissions(locked.AbsolutePath(), QFileDevice::WriteOwner);
    EXPECT_EQ(TextInputStream::Open(locked), nullptr);
    EXPECT_EQ(locked.LastErrorCode(), kFileAccessDenied);
  }
}

}  // namespace
