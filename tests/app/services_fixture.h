#pragma once
// What the tests of App's services share: a fresh App whose preferences live in a
// temporary folder, with the start-up values and the texts of one language.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/App.h"
#include "modal_dialog.h"
#include "numfields/PrefsDlg.h"
#include "platform/FileRef.h"
#include "platform/MsgBox.h"
#include "platform/Seams.h"
#include "texts/AutoLangModule.h"
#include "texts/SabirBasic.h"
#include "update/SparkleModule.h"

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    App::ResetForTests();
    app = App::Get();
    app->PreferencesFileName = QStringLiteral("MacPrefsTarvelo.txt");
    app->PrefsFolder = platform::FolderItem(dir.path());
    app->PrefFile = dir.path() + "/" + app->PreferencesFileName;
    app->PrefVersion = 2;
    app->DefaultLength = 109.0;
    app->Longueur = 109.0;
    app->Unit = 0;
    app->Orientation = 2;
    // The system's language, as the localized constant gives it.
    platform::hooks().autoLangage = [] { return QStringLiteral("1"); };
    SetLanguage(0);
    SparkleModule::CheckAtStart = true;
    AutoLangModule::Automatic = true;
  }
  void TearDown() override { App::ResetForTests(); }

  static void SetLanguage(int32_t langage) {
    SabirBasic::Langage = langage;
    SabirBasic::SetLangage();
  }
  QString PrefsPath() const { return app->PrefFile; }
  QByteArray PrefsBytes() const {
    QFile f(PrefsPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void WritePrefsBytes(const QByteArray& bytes) const {
    QFile f(PrefsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }

  platform::ScopedHooks hooks;
  QTemporaryDir dir;
  App* app = nullptr;
};

// Shows the real Preferences dialog in its real modal loop and lets `user` play the
// user's part in it, up to the button that closes it. False, with the failure said,
// when no such dialog was shown.
inline bool InPreferencesDialog(App* app, const std::function<void(PrefsDlg*)>& user) {
  return InModalDialog<PrefsDlg>([app] { EXPECT_FALSE(app->_AidePreferences_Action()); }, user);
}
