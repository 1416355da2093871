#include "app/App.h"

#include <QCoreApplication>

#include "app/MainMenuBar.h"
#include "geometry/Math.h"

App* App::instance_ = nullptr;

App::App() = default;
// Math reads the pulsation and the amplitude straight from the live object.
App::~App() {
  if (instance_ == this) Math::BindParameters(nullptr, nullptr);
}

App* App::Get() {
  if (!instance_) _NewAppInstance();
  return instance_;
}

void App::ResetForTests() {
  delete instance_;
  instance_ = nullptr;
}

// The object is made with its construction values, runs its (empty) constructor,
// receives the single menu bar (built on this first use) and only then becomes the
// application object that App::Get() returns.
App* _NewAppInstance() {
  App* a = new App();
  a->Constructor();
  Math::BindParameters(&a->Omega, &a->Epsilon);
  a->menuBar_ = MainMenuBar::Get();
  App::instance_ = a;
  return a;
}

platform::MenuBar* App::MenuBar() {
  if (!menuBar_) menuBar_ = MainMenuBar::Get();
  return menuBar_;
}

int App::MajorVersion() { return TARVELO_VERSION_MAJOR; }
int App::MinorVersion() { return TARVELO_VERSION_MINOR; }
int App::BugVersion() { return TARVELO_VERSION_PATCH; }
int App::NonReleaseVersion() { return TARVELO_VERSION_BUILD; }

QString App::LongVersion() {
  return QStringLiteral("%1.%2.%3 (Build %4)")
      .arg(MajorVersion())
      .arg(MinorVersion())
      .arg(BugVersion())
      .arg(NonReleaseVersion());
}

platform::FolderItem App::ExecutableFile() {
  return platform::FolderItem(QCoreApplication::applicationFilePath());
}
