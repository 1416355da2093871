#pragma once
// The one routine that writes whole files for the program (preferences, pictures,
// anything later): the new content goes to a file of its own beside the target, is
// written, flushed to the disk and checked, and only then replaces the target. On any
// failure the file that was there before stays byte-identical and the caller gets the
// error code (the codes of FileRef.h; a full disk or another write error gives
// kFileIOError).
#include <QByteArray>
#include <functional>

namespace platform {

class FolderItem;

// Writes `bytes` as the whole content of `f`. Returns the error code, 0 when written;
// the code is also left as `f`'s LastErrorCode. The new content is written into a file of
// its own in f's folder (unnamed where the file system allows it), which is locked (an
// advisory lock) before it has a name and until it has replaced `f` or been dropped, so
// that RemoveWriteLeftovers in another process leaves it alone. It takes a name of the
// program's own form (IsNewContentName) only to be renamed onto `f`. When it is removed all
// the same before the rename (by a program that ignores the lock), the code is
// kFileWriteLost and `f` stays as it was; the next write starts afresh. A symbolic link
// at `f` stays a link: what it points to is replaced.
int WriteWholeFile(const FolderItem& f, const QByteArray& bytes);

// Whether `entry` is a name that a write of the file named `name` gives its new content:
// "." + name + ".tarvelo-write-" + eight letters or digits (for a name too long to hold
// it, ".tarvelo-write-" + eight). No person gives a copy such a name; a name a
// person gives a copy ("MacPrefsTarvelo.txt.backup") never is one.
bool IsNewContentName(const QByteArray& name, const QByteArray& entry);

// Removes what writes of `f` that were cut short left beside it, and returns how many
// files went. A write killed between naming its new content and its rename onto `f`
// leaves that file, under a name that IsNewContentName recognizes, and nothing else ever
// removes it. Only such names are touched, and only when the entry itself is a regular
// file of this user with no other link: never `f`, never another name, a folder, a
// symbolic link (nor what it points to), nor anything in another folder. A file that a
// write in progress holds (in this process or another) is not a leftover and stays; so
// does an empty file, which may be a write's that is not locked yet, and every file where
// the system cannot tell whether a write holds it. Failures are silent: a leftover that
// cannot be removed does no harm where it is.
int RemoveWriteLeftovers(const FolderItem& f);

// An exclusive lock for a whole read-change-write of `f`: every writer that rewrites
// `f` from what it reads there holds it from its read to the end of its write, so that
// two processes that each change a part of the file never lose each other's part. It is
// an advisory lock on the folder that holds `f`, so it adds no file to that folder, and
// the system drops it when the holder ends, however it ends. It waits for a holder in
// another process to finish. Where the system gives no lock (no such folder, a file
// system without locks) nothing is held, and the caller goes on all the same. Hold it
// only over file work, never over a message that waits for the user.
class ScopedUpdateLock {
 public:
  explicit ScopedUpdateLock(const FolderItem& f);
  ~ScopedUpdateLock();
  bool Held() const { return fd_ >= 0; }
  ScopedUpdateLock(const ScopedUpdateLock&) = delete;
  ScopedUpdateLock& operator=(const ScopedUpdateLock&) = delete;

 private:
  int fd_ = -1;
};

// Where a whole-file write can be made to fail, for tests of the failure paths.
enum class WriteStage { Open, Write, Flush, Commit };

// Test seam: while it lives, every whole-file write fails at `stage` as if the system
// had reported `err` there (ENOSPC for a full disk). Seams do not nest.
class ScopedWriteFault {
 public:
  ScopedWriteFault(WriteStage stage, int err);
  ~ScopedWriteFault();
  ScopedWriteFault(const ScopedWriteFault&) = delete;
  ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

// Test seam: while it lives, `hook` runs in every whole-file write once the new content
// is written and flushed, just before it replaces the file (what another program may do
// to the folder at that moment). Seams do not nest.
class ScopedBeforeReplace {
 public:
  explicit ScopedBeforeReplace(std::function<void()> hook);
  ~ScopedBeforeReplace();
  ScopedBeforeReplace(const ScopedBeforeReplace&) = delete;
  ScopedBeforeReplace& operator=(const ScopedBeforeReplace&) = delete;
};

}  // namespace platform
