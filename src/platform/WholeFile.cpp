#include "platform/WholeFile.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <utility>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/FileRef.h"

namespace platform {

namespace {

struct Fault {
  WriteStage stage;
  int err;
};
std::optional<Fault> g_fault;
std::function<void()> g_beforeReplace;

// True (with errno set) when the test seam fails this stage.
bool Injected(WriteStage stage) {
  if (!g_fault || g_fault->stage != stage) return false;
  errno = g_fault->err;
  return true;
}

int CodeFromErrno(int err) {
  switch (err) {
    case ENOENT: case ENOTDIR: return kFileDestNotExist;
    case EACCES: case EPERM: case EROFS: return kFileAccessDenied;
    case ENOMEM: return kFileOutOfMemory;
    case EBUSY: case ETXTBSY: return kFileInUse;
    case ENAMETOOLONG: case EISDIR: return kFileInvalidName;
    default: return kFileIOError;   // a full disk, an I/O error, or no reason given
  }
}

// The marker of the names this program gives new content: no person names a copy so.
constexpr char kMarker[] = ".tarvelo-write-";
constexpr int kNameLetters = 8;
constexpr size_t kMostNameBytes = 255;   // NAME_MAX of the usual file systems

// What the name of the new content of a write of the file `name` begins with.
QByteArray NewContentPrefix(const QByteArray& name) {
  const QByteArray whole = '.' + name + kMarker;
  if (size_t(whole.size()) + kNameLetters <= kMostNameBytes) return whole;
  return kMarker;
}

QByteArray NewContentName(const QByteArray& name) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QByteArray out = NewContentPrefix(name);
  for (int i = 0; i < kNameLetters; ++i)
    out += kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters - 1))];
  return out;
}

// An open descriptor, closed when it goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// Marks the new content's file as the property of a write in progress until the write
// ends: an exclusive advisory lock on the open file, which the system drops when the
// write closes it or the process dies. Another process that clears leftovers beside the
// target thus never takes a file that a live write still means to rename. The file is
// brand new, so no removal holds it: the lock is had at once. A file system that has no
// such locks leaves the write unmarked: it goes on all the same.
void Hold(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// Writes all of `bytes` to `fd`. False with errno set on failure.
bool WriteAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

// Gives a new name of the program's own for a write of `target` to `take`, which makes
// the file under it (false with errno set); a name taken already (EEXIST) gives way to
// another. The name given, or empty with errno set when none could be had.
template <typename Take>
QByteArray TakeNewName(const QByteArray& target, Take take) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QByteArray name = NewContentName(target);
    if (take(name)) return name;
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

// Gives the unnamed file `fd` the name `name` in `folder`. False with errno set.
bool LinkUnnamed(int fd, int folder, const QByteArray& name) {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
  if (::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;
  // Without /proc: the descriptor itself, which needs a privilege not every user has.
  return ::linkat(fd, "", folder, name.constData(), AT_EMPTY_PATH) == 0;
}

// The file a write puts its new content in, beside the target in `folder`: unnamed where
// the file system has such files, so that a write cut short before its rename leaves
// nothing behind; else under a name of the program's own. Locked either way before any
// byte is written. `mode` gives the permissions (those of the file it replaces).
struct NewContent {
  Fd fd;
  QByteArray name;   // empty while unnamed
};

bool CreateNewContent(int folder, const QByteArray& target, mode_t mode, NewContent& out) {
  const int unnamed = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (unnamed >= 0) {
    out.fd.Reset(unnamed);
    Hold(unnamed);
    return true;
  }
  int fd = -1;
  out.name = TakeNewName(target, [&](const QByteArray& name) {
    fd = ::openat(folder, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, mode);
    return fd >= 0;
  });
  if (out.name.isEmpty()) return false;
  out.fd.Reset(fd);
  // Empty until locked: the clean-up leaves empty files alone.
  Hold(fd);
  return true;
}

// Removes the named new content of a write that failed, if the name still is that file.
void DropNewContent(int folder, const NewContent& nc) {
  if (nc.name.isEmpty()) return;
  struct stat mine {}, named {};
  if (::fstat(nc.fd.Get(), &mine) == 0 && ::fstatat(folder, nc.name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
    ::unlinkat(folder, nc.name.constData(), 0);
}

// The file a write of `path` replaces: what a symbolic link there points to (followed
// as far as it goes), so that the link stays a link.
QString FinalPath(const QString& path) {
  QFileInfo info(path);
  for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  return info.isSymLink() ? path : info.absoluteFilePath();
}

}  // namespace

bool IsNewContentName(const QByteArray& name, const QByteArray& entry) {
  const QByteArray prefix = NewContentPrefix(name);
  if (entry.size() != prefix.size() + kNameLetters || !entry.startsWith(prefix)) return false;
  for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

ScopedUpdateLock::ScopedUpdateLock(const FolderItem& f) {
  const FolderItem folder = f.Parent();
  if (folder.IsNull()) return;
  const int fd = ::open(QFile::encodeName(folder.AbsolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int rc;
  while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

ScopedUpdateLock::~ScopedUpdateLock() {
  if (fd_ >= 0) ::close(fd_);   // closing the folder drops its lock
}

ScopedWriteFault::ScopedWriteFault(WriteStage stage, int err) { g_fault = Fault{stage, err}; }
ScopedWriteFault::~ScopedWriteFault() { g_fault.reset(); }
ScopedBeforeReplace::ScopedBeforeReplace(std::function<void()> hook) { g_beforeReplace = std::move(hook); }
ScopedBeforeReplace::~ScopedBeforeReplace() { g_beforeReplace = nullptr; }

int WriteWholeFile(const FolderItem& f, const QByteArray& bytes) {
  // The code, and the system's error number behind it for the message's cause.
  const auto fail = [&f](int code, int err = 0) {
    if (code == kFileOk) code = kFileIOError;   // a failure always carries a code
    f.SetLastErrorCode(code, err);
    return code;
  };
  if (f.IsNull()) return fail(kFileInvalidName);
  const QString path = FinalPath(f.AbsolutePath());
  const QFileInfo target(path);
  const QFileInfo holder(target.absolutePath());
  if (!holder.exists() || !holder.isDir()) return fail(kFileDestNotExist, holder.exists() ? ENOTDIR : ENOENT);
  if (target.isDir()) return fail(kFileInvalidName, EISDIR);   // a folder is never replaced by a file
  const QByteArray targetName = QFile::encodeName(target.fileName());
  const QByteArray native = QFile::encodeName(path);
  // A read-only file is not replaced behind the user's back; a file that is replaced
  // keeps its permissions.
  mode_t mode = 0666;
  struct stat old {};
  const bool replaces = ::stat(native.constData(), &old) == 0;
  if (replaces) {
    if (::access(native.constData(), W_OK) != 0) {
      const int err = errno;
      return fail(CodeFromErrno(err), err);
    }
    mode = old.st_mode & 07777;
  }
  // Every step goes through the folder opened once, so that the new content is named
  // and renamed in the folder looked at even if its path changes meanwhile.
  Fd folder(::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) {
    const int err = errno;
    return fail(CodeFromErrno(err), err);
  }
  NewContent nc;
  errno = 0;
  if (Injected(WriteStage::Open) || !CreateNewContent(folder.Get(), targetName, mode, nc)) {
    const int err = errno;
    return fail(CodeFromErrno(err), err);
  }
  // The mode given at creation passed through the umask: the replaced file's own.
  if (replaces) ::fchmod(nc.fd.Get(), mode);
  const auto failAfterCreate = [&](int err) {
    DropNewContent(folder.Get(), nc);
    return fail(CodeFromErrno(err), err);
  };
  errno = 0;
  if (Injected(WriteStage::Write) || !WriteAll(nc.fd.Get(), bytes)) return failAfterCreate(errno);
  // On the disk before it replaces the file: a full disk or an I/O error that the
  // system reports only now keeps the old file. A file system that cannot sync says so
  // with EINVAL or EROFS, which is no failure of the write.
  errno = 0;
  if (Injected(WriteStage::Flush) || (::fsync(nc.fd.Get()) != 0 && errno != EINVAL && errno != EROFS))
    return failAfterCreate(errno);
  errno = 0;
  if (Injected(WriteStage::Commit)) return failAfterCreate(errno);
  if (nc.name.isEmpty()) {
    // Named only for the rename: a write cut short from here on leaves a name that the
    // clean-up knows as its own.
    nc.name = TakeNewName(targetName,
                          [&](const QByteArray& name) { return LinkUnnamed(nc.fd.Get(), folder.Get(), name); });
    if (nc.name.isEmpty()) return failAfterCreate(errno);
  }
  if (g_beforeReplace) g_beforeReplace();
  if (::renameat(folder.Get(), nc.name.constData(), folder.Get(), targetName.constData()) != 0) {
    const int err = errno;
    // Its folder is still there, so what the rename could not find was the new content
    // itself: something removed it while it was being written.
    if (err == ENOENT && QFileInfo(target.absolutePath()).isDir()) return fail(kFileWriteLost, err);
    return failAfterCreate(err);
  }
  f.SetLastErrorCode(kFileOk);
  return kFileOk;
}

int RemoveWriteLeftovers(const FolderItem& f) {
  if (f.IsNull()) return 0;
  // Where the writes of `f` put their new content: beside what a link at `f` points to.
  const QFileInfo target(FinalPath(f.AbsolutePath()));
  const QByteArray name = QFile::encodeName(target.fileName());
  if (name.isEmpty()) return 0;
  // The folder is opened once and every look and removal goes through it, so that a
  // name is checked and removed in the same folder even if its path changes meanwhile.
  const int folder = ::open(QFile::encodeName(target.absolutePath()).constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return 0;
  DIR* listing = ::fdopendir(folder);
  if (!listing) {
    ::close(folder);
    return 0;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(listing)) {
    if (IsNewContentName(name, QByteArray(e->d_name))) names.emplace_back(e->d_name);
  }
  int removed = 0;
  for (const std::string& n : names) {
    // The entry itself, never what a link points to; a pipe or a device is not waited on.
    const int fd = ::openat(folder, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A write in progress holds its file locked from before its first byte until after
    // its rename: such a file is no leftover. An empty file may be one that a write has
    // made an instant ago under its name and not locked yet: it stays too. Where the lock
    // cannot be asked for, no file can be told free, and none goes.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() &&
        st.st_size > 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0) {
      // Removed under the lock, and only while the name still is the file looked at.
      struct stat named {};
      if (::fstatat(folder, n.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
          named.st_ino == st.st_ino && ::unlinkat(folder, n.c_str(), 0) == 0) {
        ++removed;
      }
    }
    ::close(fd);
  }
  ::closedir(listing);   // closes `folder` too
  return removed;
}

}  // namespace platform
