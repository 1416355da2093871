#pragma once
// A real, tiny file system for tests of a full disk: a tmpfs of a few kilobytes mounted
// on a folder of the test's own, then filled to the last block. Mounting needs root (or
// the right capability); where it fails the test says so and skips.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class SmallDisk {
 public:
  explicit SmallDisk(const QString& mountPoint, int kib = 64) : path_(mountPoint) {
    const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0700";
    mounted_ = ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.constData()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }

  // From here on the file system takes no writes at all, as a read-only one.
  bool MakeReadOnly() const {
    const QByteArray options = "mode=0700";
    return mounted_ && ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs",
                               MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, options.constData()) == 0;
  }
  QString Path() const { return path_; }

  // Writes a filler file until the system answers that no space is left. True when the
  // disk is then full.
  bool Fill() const {
    const QByteArray name = QFile::encodeName(path_ + QStringLiteral("/filler"));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const QByteArray block(512, 'f');
    bool full = false;
    for (int i = 0; i < 100000 && !full; ++i) {
      const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
      if (n < 0 && errno == ENOSPC) full = true;
      else if (n < 0 && errno != EINTR) break;
    }
    ::close(fd);
    return full;
  }

 private:
  QString path_;
  bool mounted_ = false;
};
