/*
 * Checks that a QApplication instance exists while these tests run.
 */
#include <gtest/gtest.h>
#include <QApplication>
TEST(Smoke, ApplicationExists) { EXPECT_NE(QApplication::instance(), nullptr); }
