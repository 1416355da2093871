// The preferences reader on any file: afterwards every value lies in the range the
// program can use, at most one message was shown, and the file left behind is sound
// (read again, it gives no message and is not rewritten).
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

#include "app/App.h"
#include "fuzz_env.h"
#include "platform/FileRef.h"
#include "platform/MsgBox.h"
#include "platform/Seams.h"
#include "texts/AutoLangModule.h"
#include "texts/SabirBasic.h"
#include "update/SparkleModule.h"

namespace {

// Made once in LLVMFuzzerInitialize and kept for the whole run; every input's preferences file is
// written inside it, and StartUpValues points the application's preference paths there.
QTemporaryDir* folder = nullptr;

// Restores every preference the reader can change, including the language, update and
// automatic-language statics, so each input and the second read start from the same state whatever
// the last input left behind. The starting Scale of 109/500 already keeps the rule Scale ==
// Longueur / 500 that is checked after reading.
void StartUpValues(App* app) {
  app->PreferencesFileName = QStringLiteral("MacPrefsTarvelo.txt");
  app->PrefsFolder = platform::FolderItem(folder->path());
  app->PrefFile = folder->path() + "/" + app->PreferencesFileName;
  app->PrefVersion = 2;
  app->DefaultLength = 109.0;
  app->Longueur = 109.0;
  app->Scale = 109.0 / 500.0;
  app->Unit = 0;
  app->Orientation = 2;
  SabirBasic::Langage = 0;
  SabirBasic::SetLangage();
  SparkleModule::CheckAtStart = true;
  AutoLangModule::Automatic = true;
}

// A file that cannot be opened gives an empty array, so it compares equal to an empty file.
QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeFuzzApplication();
  folder = new QTemporaryDir();
  // The automatic-language hook is fixed to answer "1", so the reader's outcome never depends on
  // the machine it runs on.
  platform::hooks().autoLangage = [] { return QStringLiteral("1"); };
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  App* app = App::Get();
  StartUpValues(app);
  {
    // The file is closed at the end of this block, so its bytes are on disk before ReadPreferences
    // opens it.
    QFile f(app->PrefFile);
    // When the file cannot be written, the input is skipped rather than read from an earlier
    // input's file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  app->ReadPreferences();
  FUZZ_CHECK(boxes.shown.size() <= 1);
  FUZZ_CHECK(app->PrefVersion == 1 || app->PrefVersion == 2);
  FUZZ_CHECK(app->Longueur >= 50.0 && app->Longueur <= 200.0);
  FUZZ_CHECK(app->Scale == app->Longueur / 500.0);
  FUZZ_CHECK(app->Unit == 0 || app->Unit == 1);
  FUZZ_CHECK(SabirBasic::Langage == 0 || SabirBasic::Langage == 1);
  FUZZ_CHECK(app->Orientation == 1 || app->Orientation == 2);

  // The second read starts from the same values and reads the file as the first read left it; a
  // sound file must show no message and keep its bytes unchanged.
  const QByteArray left = Contents(app->PrefFile);
  boxes.shown.clear();
  StartUpValues(app);
  app->ReadPreferences();
  FUZZ_CHECK(boxes.shown.empty());
  FUZZ_CHECK(Contents(app->PrefFile) == left);
  return 0;
}
