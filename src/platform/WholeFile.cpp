#include "platform/WholeFile.h"

#include <QFileInfo>
#include <QSaveFile>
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

// Marks the new content's file as the property of a write in progress until the write
// ends: an exclusive advisory lock on the open file, which the system drops when the write
// lets go of the file or the process dies. Another process that clears leftovers beside
// the target thus never takes a file that a live write still means to rename. The lock
// lives on a duplicate of the write's descriptor: the safe write closes its own one
// before its rename, and the lock must last through the rename. A file system that has no
// such locks leaves the write unmarked: it goes on all the same.
class WriteHold {
 public:
  explicit WriteHold(int fd) : fd_(fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0)) {
    if (fd_ < 0) return;
    // The file is brand new and empty, which no removal locks: the lock is had at once.
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~WriteHold() {
    if (fd_ >= 0) ::close(fd_);
  }
  WriteHold(const WriteHold&) = delete;
  WriteHold& operator=(const WriteHold&) = delete;

 private:
  int fd_;
};

// Whether `entry` is the name a write of the file `name` gives its new content before
// the rename: the name, ".", then six letters A-Z or a-z.
bool IsLeftoverName(const QByteArray& name, const char* entry) {
  constexpr size_t kLetters = 6;
  const size_t n = std::char_traits<char>::length(entry);
  if (n != size_t(name.size()) + 1 + kLetters) return false;
  if (std::char_traits<char>::compare(entry, name.constData(), size_t(name.size())) != 0) return false;
  if (entry[name.size()] != '.') return false;
  for (size_t i = n - kLetters; i < n; ++i) {
    const char c = entry[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

}  // namespace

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
  const QString path = f.AbsolutePath();
  const QFileInfo target(path);
  const QFileInfo holder(target.absolutePath());
  if (!holder.exists() || !holder.isDir()) return fail(kFileDestNotExist, holder.exists() ? ENOTDIR : ENOENT);
  if (target.isDir()) return fail(kFileInvalidName, EISDIR);   // a folder is never replaced by a file
  // A read-only file is not replaced behind the user's back.
  if (target.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0) {
    const int err = errno;
    return fail(CodeFromErrno(err), err);
  }

  QSaveFile out(path);
  // Never write into the target in place: the old content must survive any failure.
  out.setDirectWriteFallback(false);
  errno = 0;
  if (Injected(WriteStage::Open) || !out.open(QIODevice::WriteOnly)) {
    const int err = errno;
    return fail(out.error() == QFileDevice::PermissionsError ? kFileAccessDenied : CodeFromErrno(err), err);
  }
  const WriteHold hold(out.handle());
  errno = 0;
  if (Injected(WriteStage::Write) || out.write(bytes) != bytes.size()) {
    const int err = errno;
    out.cancelWriting();
    return fail(CodeFromErrno(err), err);
  }
  // The commit alone may report success although its buffer never reached the disk
  // (the target then ends up empty), so the buffer is flushed and checked first.
  errno = 0;
  if (Injected(WriteStage::Flush) || !out.flush() || out.error() != QFileDevice::NoError) {
    const int err = errno;
    out.cancelWriting();
    return fail(CodeFromErrno(err), err);
  }
  errno = 0;
  if (Injected(WriteStage::Commit)) {
    const int err = errno;
    out.cancelWriting();
    return fail(CodeFromErrno(err), err);
  }
  if (g_beforeReplace) g_beforeReplace();
  errno = 0;
  if (!out.commit()) {
    const int err = errno;
    // Its folder is still there, so what the rename could not find was the new content
    // itself: something removed it while it was being written.
    if (err == ENOENT && QFileInfo(target.absolutePath()).isDir()) return fail(kFileWriteLost, err);
    return fail(CodeFromErrno(err), err);
  }
  f.SetLastErrorCode(kFileOk);
  return kFileOk;
}

int RemoveWriteLeftovers(const FolderItem& f) {
  if (f.IsNull()) return 0;
  const QFileInfo target(f.AbsolutePath());
  const QByteArray name = QFile::encodeName(target.fileName());
  if (name.isEmpty() || name.contains("XXXXXX")) return 0;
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
    if (IsLeftoverName(name, e->d_name)) names.emplace_back(e->d_name);
  }
  int removed = 0;
  for (const std::string& n : names) {
    // The entry itself, never what a link points to; a pipe or a device is not waited on.
    const int fd = ::openat(folder, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A write in progress holds its file locked (WriteHold) from before its first byte
    // until after its rename: such a file is no leftover. An empty file may be one that a
    // write has made an instant ago and not locked yet: it stays too. Where the lock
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
