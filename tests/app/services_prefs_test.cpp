// The preferences file: its thirteen lines, reading with the version rules, damaged
// files, failed writes and the file-error messages.
#include <QDir>

#include "recents/OpenRecentModule_200.h"
#include "services_fixture.h"

namespace {

const QByteArray kDefaults =
    "PrefsVersion\n2\nRef Length\n109.00000\nUnits\n0\nLangage\n0\nOrientation\n2\n"
    "CheckAtStart\ntrue\n1\n";

using PrefsFile = ServicesTest;

TEST_F(PrefsFile, MissingFileIsWrittenWithTheStartUpValues) {
  platform::MsgBoxRecorder boxes;
  app->ReadPreferences();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(PrefsBytes(), kDefaults);
}

TEST_F(PrefsFile, WritesEveryValueOnItsLine) {
  struct Case {
    double longueur;
    int32_t unit, langage, orientation;
    bool checkAtStart, automatic;
    QByteArray expected;
  };
  const Case cases[] = {
      {87.5, 1, 1, 1, false, false,
       "PrefsVersion\n2\nRef Length\n87.50000\nUnits\n1\nLangage\n1\nOrientation\n1\n"
       "CheckAtStart\nfalse\n0\n"},
      {0.5, 0, 0, 2, true, true,
       "PrefsVersion\n2\nRef Length\n.50000\nUnits\n0\nLangage\n0\nOrientation\n2\n"
       "CheckAtStart\ntrue\n1\n"},
  };
  for (const Case& c : cases) {
    app->Longueur = c.longueur;
    app->Unit = c.unit;
    SabirBasic::Langage = c.langage;
    app->Orientation = c.orientation;
    SparkleModule::CheckAtStart = c.checkAtStart;
    AutoLangModule::Automatic = c.automatic;
    EXPECT_TRUE(app->WritePreferences());
    EXPECT_EQ(PrefsBytes(), c.expected) << c.longueur;
  }
}

TEST_F(PrefsFile, ReadsVersionTwoFiles) {
  struct Case {
    const char* name;
    QByteArray file;
    double longueur;
    int32_t unit, langage, orientation;
    bool checkAtStart, automatic;
  };
  // The localized constant says French (1).
  const Case cases[] = {
      {"fixed language", "PrefsVersion\n2\nRef Length\n87.50000\nUnits\n1\nLangage\n0\n"
                         "Orientation\n1\nCheckAtStart\ntrue\n0\n",
       87.5, 1, 0, 1, true, false},
      {"automatic language replaces line 8",
       "PrefsVersion\n2\nRef Length\n109.00000\nUnits\n0\nLangage\n0\nOrientation\n2\n"
       "CheckAtStart\ntrue\n1\n",
       109.0, 0, 1, 2, true, true},
      {"anything but true turns the update check off",
       "PrefsVersion\n2\nRef Length\n109.00000\nUnits\n0\nLangage\n1\nOrientation\n2\n"
       "CheckAtStart\nyes\n0\n",
       109.0, 0, 1, 2, false, false},
      {"an empty update line too",
       "PrefsVersion\n2\nRef Length\n109.00000\nUnits\n0\nLangage\n1\nOrientation\n2\n"
       "CheckAtStart\n\n0\n",
       109.0, 0, 1, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WritePrefsBytes(c.file);
    SparkleModule::CheckAtStart = true;
    AutoLangModule::Automatic = true;
    platform::MsgBoxRecorder boxes;
    app->ReadPreferences();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(app->PrefVersion, 2);
    EXPECT_EQ(app->Longueur, c.longueur);
    EXPECT_EQ(app->Scale, c.longueur / 500.0);
    EXPECT_EQ(app->Unit, c.unit);
    EXPECT_EQ(SabirBasic::Langage, c.langage);
    EXPECT_EQ(app->Orientation, c.orientation);
    EXPECT_EQ(SparkleModule::CheckAtStart, c.checkAtStart);
    EXPECT_EQ(AutoLangModule::Automatic, c.automatic);
    EXPECT_EQ(PrefsBytes(), c.file);   // reading writes nothing
  }
}

TEST_F(PrefsFile, VersionOneFileIsReadToLineTenAndRewrittenAsVersionTwo) {
  // An older file, here followed by the lines a former version of the program added.
  WritePrefsBytes("PrefsVersion\n1\nRef Length\n100.00000\nUnits\n0\nLangage\n0\nOrientation\n1\n"
                  "CheckAtStart\nfalse\n0\n");
  platform::MsgBoxRecorder boxes;
  app->ReadPreferences();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(app->PrefVersion, 1);
  EXPECT_EQ(app->Longueur, 100.0);
  EXPECT_EQ(SabirBasic::Langage, 0);   // line 8, not the automatic language
  EXPECT_EQ(app->Orientation, 1);
  EXPECT_TRUE(SparkleModule::CheckAtStart);   // start-up values kept
  EXPECT_TRUE(AutoLangModule::Automatic);

  // The next write holds thirteen lines, so it says version 2 ...
  ASSERT_TRUE(app->WritePreferences());
  EXPECT_EQ(PrefsBytes(),
            "PrefsVersion\n2\nRef Length\n100.00000\nUnits\n0\nLangage\n0\nOrientation\n1\n"
            "CheckAtStart\ntrue\n1\n");
  // ... and the following start takes lines 11 to 13 into account.
  SparkleModule::CheckAtStart = false;
  AutoLangModule::Automatic = false;
  app->ReadPreferences();
  EXPECT_EQ(app->PrefVersion, 2);
  EXPECT_TRUE(SparkleModule::CheckAtStart);
  EXPECT_TRUE(AutoLangModule::Automatic);
  EXPECT_EQ(SabirBasic::Langage, 1);
}

TEST_F(PrefsFile, DamagedFilesAreReportedAndRewrittenWithoutHarm) {
  struct Case {
    const char* name;
    QByteArray file;
    bool readError;     // short file: message, then rewritten
  };
  const Case cases[] = {
      {"empty file", "", true},
      {"cut after the length", "PrefsVersion\n2\nRef Length\n95.00000\n", true},
      {"version 2 without its last lines", "PrefsVersion\n2\nRef Length\n95.00000\nUnits\n0\n"
                                           "Langage\n0\nOrientation\n2\n", true},
      {"garbage numbers", "x\nnan\nx\ninf\nx\n1e999\nx\n-99999999999\nx\n\xff\xfe\n", false},
      {"binary", QByteArray("\0\x01\x02\n\n\n\n\n\n\n\n\n\n\n\n\n", 16), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WritePrefsBytes(c.file);
    platform::MsgBoxRecorder boxes;
    boxes.AnswerAllWith(platform::kMsgOk);
    app->ReadPreferences();
    if (c.readError) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, "MacPrefsTarvelo.txt. Read error.");
      EXPECT_EQ(boxes.shown[0].code, platform::kMsgCaution);
      EXPECT_EQ(boxes.shown[0].title, "Warning !");
      EXPECT_TRUE(PrefsBytes().startsWith("PrefsVersion\n2\n"));
      EXPECT_EQ(PrefsBytes().count('\n'), 13);
    } else {
      EXPECT_TRUE(boxes.shown.empty());
    }
  }
}

TEST_F(PrefsFile, UnreadableFileIsReportedThenWritten) {
  // A folder under the file's name can be neither read nor replaced: two messages.
  ASSERT_TRUE(QDir(dir.path()).mkdir(app->PreferencesFileName));
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  app->ReadPreferences();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, "MacPrefsTarvelo.txt. Read error.");
  EXPECT_TRUE(boxes.shown[1].text.startsWith("MacPrefsTarvelo.txt: "));
  EXPECT_EQ(app->Longueur, 109.0);
}

TEST_F(PrefsFile, ValuesReadBeforeAFailureStay) {
  WritePrefsBytes("PrefsVersion\n2\nRef Length\n95.00000\nUnits\n1\n");
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  app->ReadPreferences();
  EXPECT_EQ(app->Longueur, 95.0);
  EXPECT_EQ(app->Unit, 1);
  EXPECT_EQ(app->Orientation, 2);
  EXPECT_EQ(PrefsBytes(),
            "PrefsVersion\n2\nRef Length\n95.00000\nUnits\n1\nLangage\n0\nOrientation\n2\n"
            "CheckAtStart\ntrue\n1\n");
}

TEST_F(PrefsFile, UnknownLanguageIndexLeavesTheTexts) {
  WritePrefsBytes("PrefsVersion\n2\nRef Length\n109.00000\nUnits\n0\nLangage\n7\nOrientation\n2\n"
                  "CheckAtStart\ntrue\n0\n");
  app->ReadPreferences();
  EXPECT_EQ(SabirBasic::Langage, 7);
  SabirBasic::SetLangage();
  EXPECT_EQ(SabirBasic::Warning, "Warning");
  EXPECT_EQ(SabirBasic::ReadFileError, "Read error.");
}

TEST_F(PrefsFile, FailedWriteIsReportedAndLeavesNoFile) {
  app->PrefFile = dir.path() + "/missing folder/MacPrefsTarvelo.txt";
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  EXPECT_FALSE(app->WritePreferences());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith("MacPrefsTarvelo.txt: ")) << boxes.shown[0].text.toStdString();
  EXPECT_EQ(boxes.shown[0].code, platform::kMsgCaution);
  EXPECT_EQ(boxes.shown[0].title, "Warning !");
  EXPECT_FALSE(QFile::exists(app->PrefFile));
}

TEST_F(PrefsFile, FailedWriteLeavesThePreviousFileIntact) {
  // A file that can be read but whose folder takes no new file: the write fails.
  const QString readOnly = QStringLiteral("/proc/version");
  if (!QFile::exists(readOnly)) GTEST_SKIP() << "no read-only system file here";
  QFile before(readOnly);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray content = before.readAll();
  app->PrefFile = readOnly;
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  EXPECT_FALSE(app->WritePreferences());
  EXPECT_EQ(boxes.shown.size(), 1u);
  QFile after(readOnly);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), content);
}

TEST_F(PrefsFile, CheckFileErrorTellsEachCode) {
  struct Case {
    int code;
    QString english, french;
  };
  const QString folder = dir.path();
  const Case cases[] = {
      {100, "Destination does not exist", "La destination n'existe pas"},
      {101, "File not found", "Fichier introuvable"},
      {102, "Access denied. Adjust your access right in folder " + folder,
       QString::fromUtf8("Accès non autorisé. Ajuster vos droits d'accés dans le répertoire ") + folder},
      {103, "Out of memory", QString::fromUtf8("Mémoire insuffisante")},
      {104, "File in use", "Fichier en cours d'utilisation"},
      {105, "Invalid name", "Nom invalide"},
      {-5000, "Access denied. Adjust your access right in folder ",
       QString::fromUtf8("Accès non autorisé. Ajuster vos droits d'accés dans le répertoire ")},
      {-43, "Unknown error I/O  (-43).", "Erreur inconnue E/S  (-43)."},
  };
  const platform::FolderItem f(app->PrefFile);
  for (int langage : {0, 1}) {
    SetLanguage(langage);
    for (const Case& c : cases) {
      platform::MsgBoxRecorder boxes;
      boxes.AnswerAllWith(platform::kMsgOk);
      f.SetLastErrorCode(c.code);
      EXPECT_FALSE(app->CheckFileError(f));
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, "MacPrefsTarvelo.txt: " + (langage == 0 ? c.english : c.french));
      EXPECT_EQ(boxes.shown[0].code, platform::kMsgCaution);
      EXPECT_EQ(boxes.shown[0].title, langage == 0 ? "Warning !" : "Attention !");
    }
  }
  platform::MsgBoxRecorder boxes;
  f.SetLastErrorCode(0);
  EXPECT_TRUE(app->CheckFileError(f));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PrefsFile, ReadThisFileForgetsAMissingFile) {
  const QString missing = dir.path() + "/notes.txt";
  OpenRecentModule_200::FilePathName = QStringList{"/elsewhere/a.txt", missing};
  OpenRecentModule_200::FileSurName = QStringList{"a.txt", "notes.txt"};
  OpenRecentModule_200::NbrRecents = 2;
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  app->ReadThisFile(platform::FolderItem(missing));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "File not found (notes.txt).");
  EXPECT_EQ(OpenRecentModule_200::FilePathName, QStringList{"/elsewhere/a.txt"});
  EXPECT_EQ(OpenRecentModule_200::NbrRecents, 1);
  EXPECT_EQ(boxes.shown[0].code, 0);
  EXPECT_EQ(PrefsBytes(), kDefaults);

  // An existing file is left alone.
  boxes.shown.clear();
  QFile::remove(PrefsPath());
  app->ReadThisFile(platform::FolderItem(dir.path()));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(QFile::exists(PrefsPath()));
}

}  // namespace
