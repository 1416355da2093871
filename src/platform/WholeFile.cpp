#include "platform/WholeFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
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
  if (!out.commit()) {
    const int err = errno;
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
    // The entry itself, not what a link points to.
    struct stat st {};
    if (::fstatat(folder, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid()) continue;
    if (::unlinkat(folder, n.c_str(), 0) == 0) ++removed;
  }
  ::closedir(listing);   // closes `folder` too
  return removed;
}

}  // namespace platform
