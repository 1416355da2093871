// Writing and reading the geometry objects through SabirTarvelo::stream.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/ByteStream.h"
#include "geometry/TEchelle.h"
#include "geometry/TPt.h"
#include "geometry/TPtDbl.h"
#include "geometry/TRect.h"
#include "geometry/TRectDbl.h"
#include "platform/Errors.h"

namespace {

// Every Write and Read goes through the shared global stream. SetUp installs a fresh byte stream
// for each test, and TearDown empties it.
class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override { SabirTarvelo::stream = std::make_shared<SabirTarvelo::ByteStream>(); }
  void TearDown() override { SabirTarvelo::stream.reset(); }
  SabirTarvelo::ByteStream& S() { return *SabirTarvelo::stream; }
};

// Integers and doubles are written big-endian and a boolean takes one byte. Values read back in
// the order they were written. A read past the end gives 0 and sets EndOfStream.
TEST_F(StreamTest, EncodingIsBigEndianAndReadsBack) {
  S().WriteInt32(0x01020304);
  S().WriteBoolean(true);
  S().WriteDouble(1.0);
  EXPECT_EQ(S().Data(), QByteArray::fromHex("01020304" "01" "3ff0000000000000"));
  EXPECT_EQ(S().ReadInt32(), 0x01020304);
  EXPECT_TRUE(S().ReadBoolean());
  EXPECT_EQ(S().ReadDouble(), 1.0);
  EXPECT_FALSE(S().EndOfStream());
  EXPECT_EQ(S().ReadInt32(), 0);  // past the end
  EXPECT_TRUE(S().EndOfStream());
}

// Write puts out xMax, xMin, yMax, yMin, then U.xx, U.yy, V.xx, V.yy, which is why the list is 1,
// -1, 3, -2, then -1, -2, 1, 3. Before writing it brings U and V in line with the bounds, creating
// them if needed. Read uses the same order but keeps the corners exactly as read, even when they
// disagree with the bounds.
TEST_F(StreamTest, RectangleOfDoublesWritesBoundsThenCorners) {
  auto r = std::make_shared<TRectDbl>();
  r->Set(-1, 1, -2, 3);
  r->xMin = -1;  // bounds unchanged; U and V already in line
  r->Write();
  std::vector<double> got;
  for (int i = 0; i < 8; ++i) got.push_back(S().ReadDouble());
  EXPECT_EQ(got, (std::vector<double>{1, -1, 3, -2, -1, -2, 1, 3}));

  // Write brings lagging corners in line first.
  TRectDbl lag;
  lag.xMin = 5;
  lag.Write();
  EXPECT_EQ(lag.U->xx, 5.0);

  // Read keeps the corners as read.
  SabirTarvelo::stream = std::make_shared<SabirTarvelo::ByteStream>();
  for (double v : {10.0, 20.0, 30.0, 40.0, 1.0, 2.0, 3.0, 4.0}) S().WriteDouble(v);
  TRectDbl in;
  in.Read();
  EXPECT_EQ(in.xMax, 10.0);
  EXPECT_EQ(in.xMin, 20.0);
  EXPECT_EQ(in.yMax, 30.0);
  EXPECT_EQ(in.yMin, 40.0);
  EXPECT_EQ(in.U->xx, 1.0);
  EXPECT_EQ(in.V->yy, 4.0);
}

// 4*8 + 4*4 + 1 + 8*8 = 113 bytes. back is created before Read so that its members exist to read
// into.
TEST_F(StreamTest, ScaleRoundTrip) {
  auto pix = std::make_shared<TRect>();
  pix->Set(10, 5, 110, 205);
  auto user = std::make_shared<TRectDbl>();
  user->Set(-1, 1, -2, 2);
  TEchelle e;
  e.Set(pix, user, true);
  e.Write();
  // alpha, beta (4 doubles), iRect (4 int32), flag, xRect (8 doubles)
  EXPECT_EQ(S().Data().size(), 4 * 8 + 4 * 4 + 1 + 8 * 8);

  TEchelle back;
  back.Create();
  back.Read();
  EXPECT_EQ(back.alpha->xx, e.alpha->xx);
  EXPECT_EQ(back.beta->yy, e.beta->yy);
  EXPECT_EQ(back.iRect->RightBottom->y, 205);
  EXPECT_TRUE(back.SameScaleXY);
  EXPECT_EQ(back.xRect->xMin, e.xRect->xMin);
  EXPECT_EQ(back.xRect->yMax, e.xRect->yMax);
}

// Values come back in the order they were written, p before d, with INT32_MAX and 0.1 exact.
TEST_F(StreamTest, PointsRoundTrip) {
  auto p = std::make_shared<TPt>();
  p->Set(-7, 2147483647);
  p->Write();
  auto d = std::make_shared<TPtDbl>();
  d->Set(0.1, -2.5);
  d->Write();
  TPt p2;
  p2.Read();
  TPtDbl d2;
  d2.Read();
  EXPECT_EQ(p2.x, -7);
  EXPECT_EQ(p2.y, 2147483647);
  EXPECT_EQ(d2.xx, 0.1);
  EXPECT_EQ(d2.yy, -2.5);
}

// With no stream at all, each Write and Read throws before changing its object: rd gets no
// corners, and p and r keep their values.
TEST(StreamMissing, EveryWriteAndReadRaisesNilObjectBeforeTouchingAnything) {
  SabirTarvelo::stream.reset();
  TPt p;
  p.Set(1, 2);
  TPtDbl d;
  TRect r;
  r.Set(1, 2, 3, 4);
  TRectDbl rd;
  TEchelle e;
  e.Create();
  EXPECT_THROW(p.Write(), platform::NilObjectException);
  EXPECT_THROW(p.Read(), platform::NilObjectException);
  EXPECT_THROW(d.Write(), platform::NilObjectException);
  EXPECT_THROW(d.Read(), platform::NilObjectException);
  EXPECT_THROW(r.Write(), platform::NilObjectException);
  EXPECT_THROW(r.Read(), platform::NilObjectException);
  EXPECT_THROW(rd.Write(), platform::NilObjectException);
  EXPECT_THROW(rd.Read(), platform::NilObjectException);
  EXPECT_FALSE(rd.U);  // nothing was made or written
  EXPECT_THROW(e.Write(), platform::NilObjectException);
  EXPECT_THROW(e.Read(), platform::NilObjectException);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(r.RightBottom->y, 4);
}

// Missing corners or members throw before a single byte is written, so the stream stays empty.
TEST_F(StreamTest, MissingMembersRaiseBeforeWriting) {
  TRect noCorners;
  EXPECT_THROW(noCorners.Write(), platform::NilObjectException);
  EXPECT_THROW(noCorners.Read(), platform::NilObjectException);
  TEchelle e;
  EXPECT_THROW(e.Write(), platform::NilObjectException);
  EXPECT_EQ(S().Data().size(), 0);
}

}  // namespace
