#pragma once
// File references with a last error code, and text files read and written line by line.
// Error codes (what App::CheckFileError tells apart): 0 none, 100 destination does not
// exist, 101 file not found, 102 access denied, 103 out of memory, 104 file in use,
// 105 invalid name, 106 the new content of a whole-file write was removed by someone else
// before it could replace the file, other values for anything else (a negative code,
// e.g. -36 for an I/O error). Text files are written whole through WriteWholeFile
// (WholeFile.h): nothing replaces the old file until Close() succeeds, so a failed write
// leaves it as it was.
// How failures map: missing folder for a new file or folder -> 100; missing file on
// open or delete -> 101; permissions or a read-only file system -> 102; out of memory
// -> 103; busy or non-empty folder -> 104; bad child name, a folder where a text file
// is wanted, a name too long -> 105; anything else (disk full, write error) -> -36.
// Besides its code, a reference keeps the system's own error number of its last failure
// (0 when the system gave none), so that a message can add the cause in the system's
// words: "No space left on device", "Read-only file system", a quota exceeded.
// Text files are written in UTF-8 with "\n" line ends; reading accepts "\n", "\r\n"
// and a lone "\r" (older files), and reads a file that is not UTF-8 as Latin-1.
// Only a regular file is read as text: a pipe, a device or a folder is refused at once,
// without waiting for data, and at most a given number of bytes is read.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>


namespace platform {

inline constexpr int kFileOk = 0, kFileDestNotExist = 100, kFileNotFound = 101,
                     kFileAccessDenied = 102, kFileOutOfMemory = 103, kFileInUse = 104,
                     kFileInvalidName = 105, kFileWriteLost = 106, kFileIOError = -36;

class FolderItem {
 public:
  FolderItem() = default;
  explicit FolderItem(const QString& absolutePath);
  bool IsNull() const { return path_.isEmpty(); }
  bool Exists() const;
  bool IsFolder() const;
  QString AbsolutePath() const { return path_; }
  QString DisplayName() const;           // the last component of the path
  FolderItem Parent() const;             // null for the root
  // Null, with this item's LastErrorCode 105, for "", ".", ".." or a name with "/".
  FolderItem Child(const QString& name) const;
  bool CreateAsFolder();                 // sets LastErrorCode; true if already a folder
  bool Delete();                         // sets LastErrorCode
  int LastErrorCode() const { return lastError_->code; }
  // The system's error number behind the last code (errno), 0 when there is none.
  int LastSystemError() const { return lastError_->system; }
  void SetLastErrorCode(int code, int systemError = 0) const {
    lastError_->code = code;
    lastError_->system = code == 0 ? 0 : systemError;
  }
 private:
  struct Error {
    int code = 0;
    int system = 0;
  };
  QString path_;
  // Shared between copies, as references to one file object share its error code.
  std::shared_ptr<Error> lastError_ = std::make_shared<Error>();
};

// The system's words for an error number (errno), empty for 0: Qt's own for the usual
// errors (a missing file, no permission, a full disk), in the language of Qt's texts
// (QtTexts.h), and the system's in its own language for the others.
QString SystemErrorText(int systemError);

// A text file created anew (replacing the old one only when Close() succeeds). The lines
// are kept until Close(), which writes them as one whole file.
class TextOutputStream {
 public:
  // Null on failure, with the reference's LastErrorCode set.
  static std::unique_ptr<TextOutputStream> Create(const FolderItem& f);
  ~TextOutputStream();          // abandons the write unless Close() ran
  bool WriteLine(const QString& line);   // false (and error code set) on failure
  bool Close();                 // writes the file; false (and error code set) on failure
 private:
  TextOutputStream() = default;
  FolderItem file_;
  QByteArray text_;
  bool open_ = true;
};

class TextInputStream {
 public:
  static constexpr qint64 kDefaultMaxBytes = 1 << 20;
  // Null on failure, with the reference's LastErrorCode set (105 for anything that is
  // not a regular file). Reads at most `maxBytes` bytes; Truncated() tells whether the
  // file held more.
  static std::unique_ptr<TextInputStream> Open(const FolderItem& f,
                                               qint64 maxBytes = kDefaultMaxBytes);
  ~TextInputStream();
  bool Truncated() const { return truncated_; }
  QString ReadLine();           // the next line without its end; "" past the end
  bool EndOfFile() const;
  void Close();
 private:
  TextInputStream() = default;
  QStringList lines_;
  int next_ = 0;
  bool truncated_ = false;
};

}  // namespace platform
