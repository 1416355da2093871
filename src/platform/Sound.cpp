#include "platform/Sound.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#ifdef TARVELO_HAVE_CANBERRA
#include <canberra.h>
#endif

namespace platform {

namespace {

bool LooksLikeSound(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(12);
  if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE") return true;
  return head.startsWith("OggS");
}

#ifdef TARVELO_HAVE_CANBERRA
// One context for the program, opened on first use. When it cannot be opened, or a
// play of an existing file fails (no sound device), it is not tried again and sounds
// are skipped: the sound system would only repeat its complaints at every click.
bool contextTried = false;
ca_context* ctx = nullptr;

void GiveUpSound() {
  if (ctx) ca_context_destroy(ctx);
  ctx = nullptr;
}

ca_context* Context() {
  if (contextTried) return ctx;
  contextTried = true;
  ca_context* c = nullptr;
  if (ca_context_create(&c) != CA_SUCCESS) return nullptr;
  ca_context_change_props(c, CA_PROP_APPLICATION_NAME, "Tarvelo", nullptr);
  if (ca_context_open(c) != CA_SUCCESS) {
    ca_context_destroy(c);
    return nullptr;
  }
  ctx = c;
  return ctx;
}
#endif

}  // namespace

std::shared_ptr<Sound> Sound::Open(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile() || !LooksLikeSound(path)) return nullptr;
  auto s = std::make_shared<Sound>();
  s->path_ = QFileInfo(path).absoluteFilePath();
  return s;
}

void Sound::Play() {
  ++plays_;
  lastStarted_ = false;
#ifdef TARVELO_HAVE_CANBERRA
  if (ca_context* c = Context()) {
    const QByteArray file = QFile::encodeName(path_);
    // Asynchronous: the sound plays on the sound system's side while we go on.
    const int rc = ca_context_play(c, 0, CA_PROP_MEDIA_FILENAME, file.constData(),
                                   CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
    lastStarted_ = rc == CA_SUCCESS;
    if (!lastStarted_ && QFileInfo::exists(path_)) GiveUpSound();
  }
#endif
}

}  // namespace platform
