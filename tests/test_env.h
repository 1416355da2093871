#pragma once
// The environment every test program runs in: the offscreen platform (unless one is
// chosen already) and a runtime folder of its own, private as Qt requires.
#include <QFile>
#include <QTemporaryDir>

inline void PrepareTestEnvironment(const QTemporaryDir& runtime) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  }
}
