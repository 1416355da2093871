#include "platform/FileRef.h"

#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The program's file error codes from a system error number. `missingMeans` is the
// code for ENOENT: the file itself (opening) or the folder that should hold it.
int CodeFromErrno(int err, int missingMeans) {
  switch (err) {
    case 0: return kFileOk;
    case ENOENT: return missingMeans;
    case ENOTDIR: return kFileDestNotExist;
    case EACCES: case EPERM: case EROFS: return kFileAccessDenied;
    case ENOMEM: return kFileOutOfMemory;
    case EBUSY: case ETXTBSY: case ENOTEMPTY: return kFileInUse;
    case ENAMETOOLONG: case EINVAL: case EISDIR: case EEXIST: return kFileInvalidName;
    default: return kFileIOError;
  }
}

bool IsValidChildName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(u'/') && !name.contains(QChar(0));
}

// The folder that will hold `path`: 0 when it exists as a folder, else the code, with
// the system's error number for it in `systemError`.
int CheckHolder(const QString& path, int* systemError = nullptr) {
  const QFileInfo holder(QFileInfo(path).absolutePath());
  if (!holder.exists() || !holder.isDir()) {
    if (systemError) *systemError = holder.exists() ? ENOTDIR : ENOENT;
    return kFileDestNotExist;
  }
  return kFileOk;
}

}  // namespace

QString SystemErrorText(int systemError) {
  return systemError == 0 ? QString() : qt_error_string(systemError);
}

FolderItem::FolderItem(const QString& absolutePath)
    : path_(absolutePath.isEmpty() ? QString() : QDir::cleanPath(QDir::isAbsolutePath(absolutePath)
                                                                    ? absolutePath
                                                                    : QDir::current().absoluteFilePath(absolutePath))) {}

bool FolderItem::Exists() const { return !IsNull() && QFileInfo::exists(path_); }

bool FolderItem::IsFolder() const { return !IsNull() && QFileInfo(path_).isDir(); }

QString FolderItem::DisplayName() const {
  if (IsNull()) return {};
  if (path_ == QLatin1String("/")) return path_;
  return QFileInfo(path_).fileName();
}

FolderItem FolderItem::Parent() const {
  if (IsNull() || path_ == QLatin1String("/")) return FolderItem();
  return FolderItem(QFileInfo(path_).absolutePath());
}

FolderItem FolderItem::Child(const QString& name) const {
  if (IsNull() || !IsValidChildName(name)) {
    SetLastErrorCode(kFileInvalidName);
    return FolderItem();
  }
  return FolderItem(path_ == QLatin1String("/") ? path_ + name : path_ + u'/' + name);
}

bool FolderItem::CreateAsFolder() {
  if (IsNull()) {
    SetLastErrorCode(kFileInvalidName);
    return false;
  }
  if (IsFolder()) {  // already there: nothing to do
    SetLastErrorCode(kFileOk);
    return true;
  }
  const QByteArray native = QFile::encodeName(path_);
  if (::mkdir(native.constData(), 0777) == 0) {
    SetLastErrorCode(kFileOk);
    return true;
  }
  const int err = errno;
  SetLastErrorCode(CodeFromErrno(err, kFileDestNotExist), err);
  return false;
}

bool FolderItem::Delete() {
  if (IsNull()) {
    SetLastErrorCode(kFileInvalidName);
    return false;
  }
  const QByteArray native = QFile::encodeName(path_);
  struct stat st {};
  if (::lstat(native.constData(), &st) != 0) {
    const int err = errno;
    SetLastErrorCode(CodeFromErrno(err, kFileNotFound), err);
    return false;
  }
  const int rc = S_ISDIR(st.st_mode) ? ::rmdir(native.constData()) : ::unlink(native.constData());
  const int err = errno;
  SetLastErrorCode(rc == 0 ? kFileOk : CodeFromErrno(err, kFileNotFound), err);
  return rc == 0;
}

// ---------------------------------------------------------------------------

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& f) {
  if (f.IsNull()) {
    f.SetLastErrorCode(kFileInvalidName);
    return nullptr;
  }
  const QString path = f.AbsolutePath();
  int holderError = 0;
  if (const int c = CheckHolder(path, &holderError)) {
    f.SetLastErrorCode(c, holderError);
    return nullptr;
  }
  const QFileInfo target(path);
  if (target.isDir()) {  // a folder cannot be replaced by a text file
    f.SetLastErrorCode(kFileInvalidName, EISDIR);
    return nullptr;
  }
  // A read-only file is not replaced behind the user's back.
  if (target.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0) {
    const int err = errno;
    f.SetLastErrorCode(CodeFromErrno(err, kFileNotFound), err);
    return nullptr;
  }
  // The new file is made beside the old one, so its folder must take new files: tried
  // now, so that a refusal is told at creation.
  QByteArray probe = QFile::encodeName(target.absolutePath() + QStringLiteral("/.tarvelo-XXXXXX"));
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    const int err = errno;
    f.SetLastErrorCode(CodeFromErrno(err, kFileDestNotExist), err);
    return nullptr;
  }
  ::close(fd);
  ::unlink(probe.constData());
  std::unique_ptr<TextOutputStream> s(new TextOutputStream());
  s->file_ = f;
  f.SetLastErrorCode(kFileOk);
  return s;
}

TextOutputStream::~TextOutputStream() = default;  // unwritten lines are dropped

bool TextOutputStream::WriteLine(const QString& line) {
  if (!open_) {
    file_.SetLastErrorCode(kFileIOError);
    return false;
  }
  text_.append(line.toUtf8());
  text_.append('\n');
  return true;
}

bool TextOutputStream::Close() {
  if (!open_) {
    file_.SetLastErrorCode(kFileIOError);
    return false;
  }
  open_ = false;
  const int code = WriteWholeFile(file_, text_);
  text_.clear();
  return code == kFileOk;
}

// ---------------------------------------------------------------------------

std::unique_ptr<TextInputStream> TextInputStream::Open(const FolderItem& f, qint64 maxBytes) {
  if (f.IsNull()) {
    f.SetLastErrorCode(kFileInvalidName);
    return nullptr;
  }
  const QString path = f.AbsolutePath();
  const QFileInfo info(path);
  if (info.isDir()) {
    f.SetLastErrorCode(kFileInvalidName);
    return nullptr;
  }
  // Opened without waiting: a pipe with no writer would otherwise block here for ever.
  errno = 0;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    int code = CodeFromErrno(err, kFileNotFound);
    if (!info.exists()) code = CheckHolder(path) ? kFileDestNotExist : kFileNotFound;
    if (code == kFileOk) code = kFileIOError;
    f.SetLastErrorCode(code, err);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // a pipe, a device, a socket
    ::close(fd);
    f.SetLastErrorCode(kFileInvalidName);
    return nullptr;
  }
  QByteArray bytes;
  bool truncated = false;
  bool readError = false;
  int readErrno = 0;
  char chunk[16384];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      readError = true;
      readErrno = errno;
      break;
    }
    if (n == 0) break;
    const qint64 room = std::max<qint64>(0, maxBytes - bytes.size());
    bytes.append(chunk, qsizetype(std::min<qint64>(n, room)));
    if (n > room) {
      truncated = true;
      break;
    }
  }
  ::close(fd);
  if (readError) {
    f.SetLastErrorCode(kFileIOError, readErrno);
    return nullptr;
  }
  // UTF-8 as written by this program; anything that is not valid UTF-8 is read as Latin-1.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);

  std::unique_ptr<TextInputStream> s(new TextInputStream());
  s->truncated_ = truncated;
  // "\r\n", "\n" and a lone "\r" each end a line; a final line end adds no empty line.
  QString current;
  const int n = int(text.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      s->lines_.append(current);
      current.clear();
      if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    } else {
      current.append(c);
    }
  }
  if (!current.isEmpty()) s->lines_.append(current);
  f.SetLastErrorCode(kFileOk);
  return s;
}

TextInputStream::~TextInputStream() = default;

QString TextInputStream::ReadLine() { return next_ < lines_.size() ? lines_[next_++] : QString(); }

bool TextInputStream::EndOfFile() const { return next_ >= lines_.size(); }

void TextInputStream::Close() {
  lines_.clear();
  next_ = 0;
}

}  // namespace platform
