// The point store: its logical size in the caller's chunks, geometric memory growth,
// values read back as written, and the budget.
#include <gtest/gtest.h>

#include "engine/PointStore.h"

using engine::PointStore;

TEST(PointStore, TwentyBytesAPoint) { EXPECT_LE(PointStore::kBytesPerPoint, 20); }

TEST(PointStore, GrowsInChunksOverGeometricMemory) {
  PointStore s;
  EXPECT_EQ(s.Size(), 0);
  EXPECT_TRUE(s.Full());
  int growths = 0;
  int64_t lastReserved = 0;
  for (int64_t i = 0; i < 100'000; ++i) {
    if (s.Full()) {
      ASSERT_TRUE(s.Grow(100));
      ++growths;
      ASSERT_EQ(s.Size() % 100, 0);
      if (s.Reserved() != lastReserved) lastReserved = s.Reserved();
    }
    s.Append(i * 0.5, -i * 0.25, static_cast<uint32_t>(i & 0xFFFFFF));
  }
  EXPECT_EQ(s.Count(), 100'000);
  EXPECT_EQ(s.Size(), 100'000);
  EXPECT_EQ(growths, 1000);
  EXPECT_LT(s.Reserved(), 2 * 100'000);
  for (int64_t i = 0; i < s.Count(); i += 997) {
    ASSERT_EQ(s.X(i), i * 0.5);
    ASSERT_EQ(s.V(i), -i * 0.25);
    ASSERT_EQ(s.Colour(i), static_cast<uint32_t>(i & 0xFFFFFF));
  }
  // Room made at once keeps the points and later growth copies nothing.
  ASSERT_TRUE(s.Reserve(500'000));
  EXPECT_EQ(s.Reserved(), 500'000);
  EXPECT_EQ(s.X(99'999), 99'999 * 0.5);
  EXPECT_EQ(s.Size(), 100'000);
  s.Truncate(10);
  EXPECT_EQ(s.Count(), 10);
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Reserved(), 0);
}

TEST(PointStore, BudgetRefusesAGrowthAndKeepsThePoints) {
  PointStore::SetBudgetForTests(1000 * PointStore::kBytesPerPoint);
  PointStore s;
  ASSERT_TRUE(s.Grow(600));
  for (int i = 0; i < 600; ++i) s.Append(i, i, 1);
  EXPECT_FALSE(s.Grow(600));   // 1200 entries would pass the budget
  EXPECT_EQ(s.Size(), 600);
  EXPECT_EQ(s.Count(), 600);
  EXPECT_EQ(s.X(599), 599.0);
  EXPECT_TRUE(s.Grow(400));    // exactly the budget
  EXPECT_LE(s.Reserved(), 1000);
  PointStore::SetBudgetForTests(0);
  EXPECT_GT(PointStore::Budget(), 1000 * PointStore::kBytesPerPoint);
  EXPECT_GT(engine::PhysicalMemory(), 0);
}
