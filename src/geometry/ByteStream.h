#pragma once
// The byte stream through which the geometry classes write and read themselves:
// doubles, 32-bit integers and booleans in sequence. Doubles are 8 bytes (IEEE 754),
// integers 4 bytes, both big-endian; a boolean is one byte (0 or 1).
// Reading past the end gives 0 (false) and sets EndOfStream().
#include <QByteArray>
#include <cstdint>
#include <memory>

namespace SabirTarvelo {

class ByteStream {
 public:
  ByteStream() = default;
  explicit ByteStream(const QByteArray& bytes) : data_(bytes) {}

  void WriteDouble(double v);
  void WriteInt32(int32_t v);
  void WriteBoolean(bool v);

  double ReadDouble();
  int32_t ReadInt32();
  bool ReadBoolean();

  // True once a read has run past the end of the data.
  bool EndOfStream() const { return eof_; }
  const QByteArray& Data() const { return data_; }

 private:
  bool Take(char* out, qsizetype n);

  QByteArray data_;
  qsizetype pos_ = 0;
  bool eof_ = false;
};

// The stream used by the Write and Read operations of the points, rectangles and the
// scale. Empty when the program starts; nothing in the program assigns it.
extern std::shared_ptr<ByteStream> stream;

// The stream in SabirTarvelo::stream, or NilObjectException when none is assigned.
ByteStream& RequireStream();

}  // namespace SabirTarvelo
