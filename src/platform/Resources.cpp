/*
 * Finds the folder holding the running executable and the resources folder beside it. Each can be
 * replaced by a process-wide override that tests set, and an empty override means none is set.
 * Otherwise the executable folder comes from the application object or the kernel, and the
 * resources folder from the first existing layout relative to it.
 */
#include "platform/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {
QString& ResourcesOverride() {
  static QString p;
  return p;
}
QString& ExecutableOverride() {
  static QString p;
  return p;
}
}  // namespace

QString ExecutableFolder() {
  if (!ExecutableOverride().isEmpty()) return ExecutableOverride();
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  // Before the application object exists: ask the kernel.
  const QFileInfo self(QStringLiteral("/proc/self/exe"));
  // canonicalFilePath resolves symlinks, so a linked executable reports the folder of the real
  // binary.
  return QFileInfo(self.canonicalFilePath()).absolutePath();
}

void SetExecutableFolderOverride(const QString& p) {
  // Stored cleaned and absolute, so a relative override is resolved against the current folder at
  // the moment it is set.
  ExecutableOverride() = p.isEmpty() ? QString() : QDir::cleanPath(QDir(p).absolutePath());
}

QString ResourcesFolder() {
  if (!ResourcesOverride().isEmpty()) return ResourcesOverride();
  const QDir exe(ExecutableFolder());
  for (const char* rel : {"../Resources", "../share/tarvelo/Resources"}) {
    const QString candidate = QDir::cleanPath(exe.absoluteFilePath(QString::fromLatin1(rel)));
    if (QFileInfo(candidate).isDir()) return candidate;
  }
  return {};
}

void SetResourcesFolderOverride(const QString& p) {
  ResourcesOverride() = p.isEmpty() ? QString() : QDir::cleanPath(QDir(p).absolutePath());
}

}  // namespace platform
