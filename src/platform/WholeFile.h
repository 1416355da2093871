#pragma once
// The one routine that writes whole files for the program (preferences, pictures,
// anything later): the new content goes to a temporary file beside the target, is
// written, flushed and checked, and only then replaces the target. On any failure the
// file that was there before stays byte-identical and the caller gets the error code
// (the codes of FileRef.h; a full disk or another write error gives kFileIOError).
#include <QByteArray>

namespace platform {

class FolderItem;

// Writes `bytes` as the whole content of `f`. Returns the error code, 0 when written;
// the code is also left as `f`'s LastErrorCode.
int WriteWholeFile(const FolderItem& f, const QByteArray& bytes);

// Removes what writes of `f` that were cut short left beside it, and returns how many
// files went. A write puts the new content in a file named like `f` + "." + six ASCII
// letters (upper or lower case), in f's folder, and renames that file onto `f`; a
// process killed before the rename leaves it there, and nothing else ever removes it.
// Only such names are touched, and only when the entry itself is a regular file of this
// user with no other link: never `f`, never another name, a folder, a symbolic link
// (nor what it points to), nor anything in another folder. A name that holds six X in a
// row gets its letters elsewhere and is left alone. Failures are silent: a leftover
// that cannot be removed does no harm where it is.
int RemoveWriteLeftovers(const FolderItem& f);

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

}  // namespace platform
