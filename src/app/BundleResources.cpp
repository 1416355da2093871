#include "app/BundleResources.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Resources.h"

namespace {

// The resources folder, or "" when there is none.
QString ResourcesDir() {
  const QString dir = platform::ResourcesFolder();
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) return {};
  return dir;
}

// One cached picture: returned once loaded; tried again on every call until then.
std::shared_ptr<QImage> LoadPicture(std::shared_ptr<QImage>& pic, const char* fileName) {
  if (pic) return pic;
  const QString dir = ResourcesDir();
  if (dir.isEmpty()) return nullptr;
  QImage img(QDir(dir).filePath(QString::fromUtf8(fileName)));
  if (img.isNull()) return nullptr;
  pic = std::make_shared<QImage>(img.convertToFormat(QImage::Format_RGB32));
  return pic;
}

struct Cache {
  std::shared_ptr<QImage> fileNew, fileOpen, save, saveAs, flagFr, flagUs, shutDown, equ, icon;
  std::shared_ptr<platform::Sound> permaSound;
  bool loaded = false;
};

Cache& cache() {
  static Cache c;
  return c;
}

}  // namespace

std::shared_ptr<QImage> FileNew32x32() { return LoadPicture(cache().fileNew, "FileNew32x32.jpg"); }
std::shared_ptr<QImage> FileOpen32x32() { return LoadPicture(cache().fileOpen, "FileOpen32x32.jpg"); }
std::shared_ptr<QImage> IconeSave() { return LoadPicture(cache().save, "IconeSave.bmp"); }
std::shared_ptr<QImage> IconeSaveAs() { return LoadPicture(cache().saveAs, "IconeSaveAs.bmp"); }
std::shared_ptr<QImage> FlagFrance32x32() { return LoadPicture(cache().flagFr, "FlagFrance32x32.jpg"); }
std::shared_ptr<QImage> FlagUSA32x32() { return LoadPicture(cache().flagUs, "FlagUSA32x32.jpg"); }
// The file name has a blank after "Icon".
std::shared_ptr<QImage> IconShutDown32x32() {
  return LoadPicture(cache().shutDown, "Icon ShutDown32x32.jpg");
}
std::shared_ptr<QImage> DuffingEqu() { return LoadPicture(cache().equ, "DuffingEqu.jpg"); }
std::shared_ptr<QImage> Icon128() { return LoadPicture(cache().icon, "Icon128.jpg"); }

// Loaded at most once per run: a sound missing at the first call stays missing.
std::shared_ptr<platform::Sound> click() {
  Cache& c = cache();
  if (!c.loaded) {
    c.loaded = true;
    const QString dir = ResourcesDir();
    if (!dir.isEmpty()) c.permaSound = platform::Sound::Open(QDir(dir).filePath(QStringLiteral("click.wav")));
  }
  return c.permaSound;
}

void ResetBundleResourcesForTests() { cache() = Cache{}; }
