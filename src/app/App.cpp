#include "app/App.h"

App* App::instance_ = nullptr;

App::App() = default;
App::~App() = default;

App* App::Get() {
  if (!instance_) _NewAppInstance();
  return instance_;
}

void App::ResetForTests() {
  delete instance_;
  instance_ = nullptr;
}

App* _NewAppInstance() {
  App* a = new App();
  a->Constructor();
  App::instance_ = a;
  return a;
}

int App::MajorVersion() { return TARVELO_VERSION_MAJOR; }
int App::MinorVersion() { return TARVELO_VERSION_MINOR; }
int App::BugVersion() { return TARVELO_VERSION_PATCH; }
int App::NonReleaseVersion() { return TARVELO_VERSION_BUILD; }
