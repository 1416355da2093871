#pragma once
// The environment every test program runs in: the offscreen platform (unless one is
// chosen already), a runtime folder of its own, private as Qt requires, and fonts of
// its own.
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

#include <gtest/gtest.h>

// True in a build with the address sanitizer, which reserves far more address space than
// any memory limit a test sets.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// The desktop font of the tests: TARVELO_TEST_FONT, or DejaVu Sans.
inline QString TestFontFamily() {
  return qEnvironmentVariableIsEmpty("TARVELO_TEST_FONT") ? QStringLiteral("DejaVu Sans")
                                                           : qEnvironmentVariable("TARVELO_TEST_FONT");
}

// The tests name their fonts themselves, so that text is laid out alike on every
// machine: the build tree's fontconfig file for the test font (see tests/CMakeLists.txt).
inline void UseTestFonts() {
#ifdef TARVELO_TEST_FONTS_DIR
  const QString file = QStringLiteral(TARVELO_TEST_FONTS_DIR "/") + TestFontFamily().remove(u' ') +
                       QStringLiteral(".conf");
  qputenv("FONTCONFIG_FILE", QFile::encodeName(file));
#endif
}

// Empty when the application's font is the test font; else what is wrong. Needs the
// application object.
inline QString TestFontProblem() {
#ifdef TARVELO_TEST_FONTS_DIR
  const QString file = QString::fromLocal8Bit(qgetenv("FONTCONFIG_FILE"));
  if (!QFile::exists(file)) return QStringLiteral("no fontconfig file ") + file + QStringLiteral(" (configure the build again)");
  // The family as Qt names it, without the foundry it may add ("Nimbus Sans [UKWN]").
  const QString family = QFontInfo(QApplication::font()).family().section(QStringLiteral(" ["), 0, 0);
  if (family != TestFontFamily())
    return QStringLiteral("the tests' font \"") + TestFontFamily() + QStringLiteral("\" is not installed (") + family +
           QStringLiteral(" is used instead): run scripts/setup");
#endif
  return QString();
}

// Text is measured in the tests' own fonts or not at all: false, with the reason on the
// standard error, when the test font is missing (listing the tests needs no font).
inline bool TestFontsReady() {
  const QString problem = TestFontProblem();
  if (problem.isEmpty() || ::testing::GTEST_FLAG(list_tests)) return true;
  std::fprintf(stderr, "%s\n", qPrintable(problem));
  return false;
}

inline void PrepareTestEnvironment(const QTemporaryDir& runtime) {
  UseTestFonts();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  }
}
