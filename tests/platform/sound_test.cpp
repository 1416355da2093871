// Sounds: opened only from sound files, played without blocking, counted.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "platform/Sound.h"

using platform::Sound;

namespace {

// A tenth of a second of silence, 8 kHz, 8-bit mono.
QByteArray SilentWav() {
  // 800 samples at 8000 per second make a tenth of a second.
  const quint32 samples = 800;
  QByteArray b;
  // WAV fields are little-endian: the lowest byte is written first.
  auto u32 = [&b](quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff)); };
  auto u16 = [&b](quint16 v) { b.append(char(v & 0xff)); b.append(char(v >> 8)); };
  b.append("RIFF");
  // The RIFF size is the file length minus 8: the 44-byte header less 8, which is 36, plus 800
  // data bytes.
  u32(36 + samples);
  b.append("WAVEfmt ");
  // The fmt chunk: 16 bytes long, PCM (1), mono (1), 8000 Hz, 8000 bytes per second (8000 × 1
  // channel × 1 byte), 1-byte frames, 8 bits per sample.
  u32(16); u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
  b.append("data");
  u32(samples);
  // 8-bit WAV samples are unsigned, so 0x80 is the midpoint, i.e. silence.
  b.append(QByteArray(int(samples), char(0x80)));
  return b;
}

TEST(Sound, OpensOnlySoundFiles) {
  QTemporaryDir dir;
  const QString wav = dir.path() + QStringLiteral("/click.wav");
  const QString text = dir.path() + QStringLiteral("/not-a-sound.wav");
  {
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SilentWav());
    QFile g(text);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("hello, this is text\n");
  }
  auto s = Sound::Open(wav);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Path(), wav);
  EXPECT_EQ(Sound::Open(dir.path() + QStringLiteral("/missing.wav")), nullptr);
  // A `.wav` name alone is not enough: text content is refused, and so are a folder and an empty
  // path.
  EXPECT_EQ(Sound::Open(text), nullptr);
  EXPECT_EQ(Sound::Open(dir.path()), nullptr);
  EXPECT_EQ(Sound::Open(QString()), nullptr);
}

// Whatever the machine's sound output (here usually none), Play returns and counts.
TEST(Sound, PlayReturnsAndCounts) {
  QTemporaryDir dir;
  const QString wav = dir.path() + QStringLiteral("/click.wav");
  {
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SilentWav());
  }
  auto s = Sound::Open(wav);
  ASSERT_NE(s, nullptr);
  // The count starts at zero and grows by one per Play, whether or not any sound comes out.
  EXPECT_EQ(s->PlayCount(), 0);
  s->Play();
  s->Play();
  s->Play();
  EXPECT_EQ(s->PlayCount(), 3);
  // Whether playback started depends on the machine's sound output, so it is only logged, not
  // checked.
  GTEST_LOG_(INFO) << "sound output " << (s->LastPlayStarted() ? "present" : "absent");
}

}  // namespace
