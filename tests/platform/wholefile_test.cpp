// Whole-file writes: the new content replaces the old one only when every byte reached
// the disk; on a full disk or any other failure the old file stays byte-identical and
// the caller gets the error code.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/FileRef.h"
#include "platform/WholeFile.h"
#include "small_disk.h"

using namespace platform;

namespace {

QByteArray ReadRaw(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteRaw(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList FilesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

class WholeFile : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString PathOf(const QString& name) const { return dir.path() + u'/' + name; }
};

TEST_F(WholeFile, ReplacesTheContentWhole) {
  const FolderItem f(PathOf(QStringLiteral("a.txt")));
  WriteRaw(f.AbsolutePath(), "a much longer old content\n");
  EXPECT_EQ(WriteWholeFile(f, "new\n"), kFileOk);
  EXPECT_EQ(f.LastErrorCode(), kFileOk);
  EXPECT_EQ(ReadRaw(f.AbsolutePath()), QByteArray("new\n"));
  EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("a.txt")});
  // An empty content is a content too.
  EXPECT_EQ(WriteWholeFile(f, QByteArray()), kFileOk);
  EXPECT_EQ(ReadRaw(f.AbsolutePath()), QByteArray());
}

// Every stage that can fail, with the system's reason: the old file (or its absence)
// stays as it was, no temporary file is left, and the code tells what happened.
TEST_F(WholeFile, AFailureAtAnyStageKeepsTheOldFile) {
  struct Case {
    WriteStage stage;
    int err;
    int code;
  };
  const Case cases[] = {
      {WriteStage::Open, EACCES, kFileAccessDenied}, {WriteStage::Open, ENOSPC, kFileIOError},
      {WriteStage::Write, ENOSPC, kFileIOError},     {WriteStage::Write, ENOMEM, kFileOutOfMemory},
      {WriteStage::Flush, ENOSPC, kFileIOError},     {WriteStage::Flush, EIO, kFileIOError},
      {WriteStage::Flush, 0, kFileIOError},          {WriteStage::Commit, EDQUOT, kFileIOError},
  };
  for (const Case& c : cases) {
    for (const bool existed : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "stage " << int(c.stage) << ", errno " << c.err
                                        << (existed ? ", old file" : ", no file"));
      const FolderItem f(PathOf(QStringLiteral("prefs.txt")));
      QFile::remove(f.AbsolutePath());
      if (existed) WriteRaw(f.AbsolutePath(), "old\ncontent\n");
      ScopedWriteFault fault(c.stage, c.err);
      EXPECT_EQ(WriteWholeFile(f, QByteArray(89, 'n')), c.code);
      EXPECT_EQ(f.LastErrorCode(), c.code);
      if (existed) {
        EXPECT_EQ(ReadRaw(f.AbsolutePath()), QByteArray("old\ncontent\n"));
        EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("prefs.txt")});
      } else {
        EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
      }
    }
  }
}

TEST_F(WholeFile, RefusesWhatItMustNotReplace) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
  EXPECT_EQ(WriteWholeFile(FolderItem(PathOf(QStringLiteral("folder"))), "x"), kFileInvalidName);
  EXPECT_EQ(WriteWholeFile(FolderItem(PathOf(QStringLiteral("none/x.txt"))), "x"), kFileDestNotExist);
  EXPECT_EQ(WriteWholeFile(FolderItem(), "x"), kFileInvalidName);
  EXPECT_TRUE(QDir(dir.path()).exists(QStringLiteral("folder")));
}

// The real thing: a 64 KiB file system filled to its last block. The write of a small
// file over an existing one must fail with a code, and the old file must stay whole.
TEST_F(WholeFile, FullDiskKeepsTheOldFile) {
  const QString mountPoint = PathOf(QStringLiteral("disk"));
  ASSERT_TRUE(QDir().mkpath(mountPoint));
  SmallDisk disk(mountPoint);
  if (!disk.Mounted()) GTEST_SKIP() << "no small file system can be mounted here";
  const FolderItem f(mountPoint + QStringLiteral("/prefs.txt"));
  const QByteArray old(89, 'o');
  WriteRaw(f.AbsolutePath(), old);
  ASSERT_TRUE(disk.Fill());
  EXPECT_EQ(WriteWholeFile(f, QByteArray(89, 'n')), kFileIOError);
  EXPECT_EQ(ReadRaw(f.AbsolutePath()), old);
  EXPECT_EQ(FilesIn(mountPoint), (QStringList{QStringLiteral("filler"), QStringLiteral("prefs.txt")}));
  // Room again: the same write goes through.
  ASSERT_TRUE(QFile::remove(mountPoint + QStringLiteral("/filler")));
  EXPECT_EQ(WriteWholeFile(f, QByteArray(89, 'n')), kFileOk);
  EXPECT_EQ(ReadRaw(f.AbsolutePath()), QByteArray(89, 'n'));
}

// Beside a file, what a cut-short write left goes; what a write in progress holds stays,
// be it held by this process or by another, and so does an empty file (a write's that may
// not hold its lock yet). A holder's end frees its file for the next removal.
TEST_F(WholeFile, LeftoversThatAWriteHoldsStay) {
  struct Case {
    const char* name;
    QByteArray content;
    bool held;
    bool removed;
  };
  const Case cases[] = {
      {".prefs.txt.tarvelo-write-Abcdef12", "new content\n", false, true},
      {".prefs.txt.tarvelo-write-Ghijkl34", "new content\n", true, false},
      {".prefs.txt.tarvelo-write-Mnopqr56", "", false, false},
      {".prefs.txt.tarvelo-write-Stuvwx78", "", true, false},
  };
  const FolderItem f(PathOf(QStringLiteral("prefs.txt")));
  WriteRaw(f.AbsolutePath(), "old\n");
  std::vector<int> holders;
  for (const Case& c : cases) {
    WriteRaw(PathOf(QString::fromLatin1(c.name)), c.content);
    if (!c.held) continue;
    // A write's own hold: an exclusive lock on a file it has open.
    const int fd = ::open(QFile::encodeName(PathOf(QString::fromLatin1(c.name))).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    holders.push_back(fd);
  }
  EXPECT_EQ(RemoveWriteLeftovers(f), 1);
  for (const Case& c : cases) {
    EXPECT_EQ(QFile::exists(PathOf(QString::fromLatin1(c.name))), !c.removed) << c.name;
  }
  EXPECT_EQ(ReadRaw(f.AbsolutePath()), QByteArray("old\n"));
  // The holders are done: the file they held, with its content, goes now.
  for (const int fd : holders) ::close(fd);
  EXPECT_EQ(RemoveWriteLeftovers(f), 1);
  EXPECT_EQ(FilesIn(dir.path()),
            (QStringList{QStringLiteral(".prefs.txt.tarvelo-write-Mnopqr56"),
                         QStringLiteral(".prefs.txt.tarvelo-write-Stuvwx78"), QStringLiteral("prefs.txt")}));
}

// The lock of a read-change-write keeps out every other holder of it (here another open
// of the folder, as another process has), lets the write itself go on, adds no file
// beside the target and goes with its holder. Without a folder there is nothing to hold,
// and nothing waits.
TEST_F(WholeFile, UpdateLockKeepsOutOtherWritersOnly) {
  const FolderItem f(PathOf(QStringLiteral("prefs.txt")));
  WriteRaw(f.AbsolutePath(), "old\n");
  const int other = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  {
    const ScopedUpdateLock lock(f);
    EXPECT_TRUE(lock.Held());
    errno = 0;
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
    EXPECT_EQ(WriteWholeFile(f, "new\n"), kFileOk);
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("prefs.txt")});
  }
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);
  EXPECT_EQ(ReadRaw(f.AbsolutePath()), QByteArray("new\n"));
  const ScopedUpdateLock nowhere(FolderItem(PathOf(QStringLiteral("missing/prefs.txt"))));
  EXPECT_FALSE(nowhere.Held());
}

// The names of a write's new content are the program's own: the names people give their
// copies are never taken for one, whatever their letters.
TEST_F(WholeFile, OnlyTheWritesOwnNamesAreNewContent) {
  const QByteArray name = "MacPrefsTarvelo.txt";
  const struct {
    const char* entry;
    bool ours;
  } cases[] = {
      {".MacPrefsTarvelo.txt.tarvelo-write-AbCd0123", true},
      {".MacPrefsTarvelo.txt.tarvelo-write-zzzzzzzz", true},
      {"MacPrefsTarvelo.txt.backup", false},
      {"MacPrefsTarvelo.txt.Backup", false},
      {"MacPrefsTarvelo.txt.QxZkWp", false},   // what an earlier version's write left
      {"MacPrefsTarvelo.txt.tarvelo-write-AbCd0123", false},   // no leading point
      {".MacPrefsTarvelo.txt.tarvelo-write-AbCd012", false},   // seven
      {".MacPrefsTarvelo.txt.tarvelo-write-AbCd01234", false},
      {".MacPrefsTarvelo.txt.tarvelo-write-AbCd-123", false},
      {".MacPrefsTarvelo.txt.tarvelo-write-AbCd0123.backup", false},
      {".Other.txt.tarvelo-write-AbCd0123", false},
      {".tarvelo-write-AbCd0123", false},   // only for names too long to carry
  };
  for (const auto& c : cases) EXPECT_EQ(IsNewContentName(name, c.entry), c.ours) << c.entry;
  // A name too long to be carried whole gives its new content the short form.
  const QByteArray longName(250, 'n');
  EXPECT_TRUE(IsNewContentName(longName, ".tarvelo-write-AbCd0123"));
  EXPECT_FALSE(IsNewContentName(longName, "." + longName + ".tarvelo-write-AbCd0123"));
}

// What the write touches: the file a link points to is replaced and the link stays a
// link; a replaced file keeps its permissions; a long name still gets written; nothing
// but the file is left in the folder.
TEST_F(WholeFile, KeepsLinksPermissionsAndTheFolderAsTheyWere) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
  const QString real = PathOf(QStringLiteral("real/prefs.txt"));
  WriteRaw(real, "old\n");
  ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
  const FolderItem link(PathOf(QStringLiteral("prefs.txt")));
  ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(link.AbsolutePath()).constData()), 0);
  EXPECT_EQ(WriteWholeFile(link, "new\n"), kFileOk);
  EXPECT_TRUE(QFileInfo(link.AbsolutePath()).isSymLink());
  EXPECT_EQ(ReadRaw(real), QByteArray("new\n"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(FilesIn(PathOf(QStringLiteral("real"))), QStringList{QStringLiteral("prefs.txt")});

  const QString longName = QString(240, u'p');
  const FolderItem longFile(PathOf(longName));
  EXPECT_EQ(WriteWholeFile(longFile, "long\n"), kFileOk);
  EXPECT_EQ(ReadRaw(longFile.AbsolutePath()), QByteArray("long\n"));
  EXPECT_EQ(FilesIn(dir.path()), (QStringList{longName, QStringLiteral("prefs.txt")}));
}

// Text files read only what a text file can be: a pipe is refused at once instead of
// waiting for a writer, and no more than the given number of bytes is read.
TEST_F(WholeFile, TextReaderRefusesPipesAndStopsAtItsLimit) {
  const QString fifo = PathOf(QStringLiteral("pipe"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const FolderItem p(fifo);
  EXPECT_EQ(TextInputStream::Open(p), nullptr);
  EXPECT_EQ(p.LastErrorCode(), kFileInvalidName);

  const FolderItem big(PathOf(QStringLiteral("big.txt")));
  WriteRaw(big.AbsolutePath(), "first\n" + QByteArray(100000, 'x') + "\nlast\n");
  auto in = TextInputStream::Open(big, 1000);
  ASSERT_NE(in, nullptr);
  EXPECT_TRUE(in->Truncated());
  EXPECT_EQ(in->ReadLine(), "first");
  EXPECT_EQ(in->ReadLine().size(), 994);
  EXPECT_TRUE(in->EndOfFile());
  auto whole = TextInputStream::Open(big);
  ASSERT_NE(whole, nullptr);
  EXPECT_FALSE(whole->Truncated());
}

}  // namespace
