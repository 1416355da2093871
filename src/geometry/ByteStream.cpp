/*
 * Writes doubles, 32-bit integers and booleans into a QByteArray and reads them back in the same
 * order. Every multi-byte value goes through the big-endian helpers below, and every read goes
 * through Take, which marks the end of the data.
 */
#include "geometry/ByteStream.h"

#include <bit>
#include <cstring>

#include "platform/Errors.h"

namespace SabirTarvelo {

std::shared_ptr<ByteStream> stream;

ByteStream& RequireStream() {
  if (!stream) throw platform::NilObjectException();
  return *stream;
}

namespace {
// Appends the most significant byte first: for a uint32_t the shifts run 24, 16, 8, 0.
template <class U>
void PutBigEndian(QByteArray& out, U v) {
  for (int shift = (sizeof(U) - 1) * 8; shift >= 0; shift -= 8)
    out.append(static_cast<char>((v >> shift) & 0xFF));
}
template <class U>
U GetBigEndian(const char* p) {
  U v = 0;
  // The cast to unsigned char keeps bytes above 0x7F from sign-extending into the high bits.
  for (size_t i = 0; i < sizeof(U); ++i) v = static_cast<U>((v << 8) | static_cast<unsigned char>(p[i]));
  return v;
}
}  // namespace

void ByteStream::WriteDouble(double v) { PutBigEndian(data_, std::bit_cast<uint64_t>(v)); }
// The value is written as its unsigned bit pattern, and ReadInt32 casts it back, so negative
// numbers round-trip.
void ByteStream::WriteInt32(int32_t v) { PutBigEndian(data_, static_cast<uint32_t>(v)); }
void ByteStream::WriteBoolean(bool v) { data_.append(v ? '\1' : '\0'); }

bool ByteStream::Take(char* out, qsizetype n) {
  // A short read moves pos_ to the end, so every later read fails too and EndOfStream stays true.
  if (pos_ + n > data_.size()) {
    pos_ = data_.size();
    eof_ = true;
    return false;
  }
  std::memcpy(out, data_.constData() + pos_, static_cast<size_t>(n));
  pos_ += n;
  return true;
}

double ByteStream::ReadDouble() {
  char b[8];
  if (!Take(b, 8)) return 0.0;
  return std::bit_cast<double>(GetBigEndian<uint64_t>(b));
}

int32_t ByteStream::ReadInt32() {
  char b[4];
  if (!Take(b, 4)) return 0;
  return static_cast<int32_t>(GetBigEndian<uint32_t>(b));
}

bool ByteStream::ReadBoolean() {
  char b[1];
  if (!Take(b, 1)) return false;
  return b[0] != 0;
}

}  // namespace SabirTarvelo
