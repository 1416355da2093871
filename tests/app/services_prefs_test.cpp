// The preferences file: its thirteen lines, reading with the version rules, damaged
// files, failed writes and the file-error messages.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

TEST_F(PrefsFile, VersionOneFileKeepsSayingOneAndItsLanguage) {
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

  // The next write holds thirteen lines but still says version 1 ...
  ASSERT_TRUE(app->WritePreferences());
  EXPECT_EQ(PrefsBytes(),
            "PrefsVersion\n1\nRef Length\n100.00000\nUnits\n0\nLangage\n0\nOrientation\n1\n"
            "CheckAtStart\ntrue\n1\n");
  // ... so the following start reads it to line 10 again: the automatic-language line
  // written from the start-up value does not replace the language the user chose.
  App::ResetForTests();
  SetUp();
  app->ReadPreferences();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(app->PrefVersion, 1);
  EXPECT_EQ(SabirBasic::Langage, 0);
  ASSERT_TRUE(app->WritePreferences());
  EXPECT_TRUE(PrefsBytes().startsWith("PrefsVersion\n1\n"));
}

TEST_F(PrefsFile, DamagedFilesAreReportedAndRewrittenWithoutHarm) {
  struct Case {
    const char* name;
    QByteArray file;
    bool readError;     // damaged: one message, then rewritten
  };
  const Case cases[] = {
      {"empty file", "", true},
      {"cut after the length", "PrefsVersion\n2\nRef Length\n95.00000\n", true},
      {"version 2 without its last lines", "PrefsVersion\n2\nRef Length\n95.00000\nUnits\n0\n"
                                           "Langage\n0\nOrientation\n2\n", true},
      {"garbage numbers", "x\nnan\nx\ninf\nx\n1e999\nx\n-99999999999\nx\n\xff\xfe\n", true},
      {"binary", QByteArray("\0\x01\x02\n\n\n\n\n\n\n\n\n\n\n\n\n", 16), true},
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

// A sound file with one line replaced.
QByteArray WithLine(int number, const QByteArray& text) {
  QList<QByteArray> lines = kDefaults.split('\n');
  lines[number - 1] = text;
  return lines.join('\n');
}

// Every value the program can use, after any file whatever.
void ExpectUsableValues(const App& a) {
  EXPECT_TRUE(a.PrefVersion == 1 || a.PrefVersion == 2) << a.PrefVersion;
  EXPECT_TRUE(a.Longueur >= 50.0 && a.Longueur <= 200.0) << a.Longueur;
  EXPECT_DOUBLE_EQ(a.Scale, a.Longueur / 500.0);
  EXPECT_TRUE(a.Unit == 0 || a.Unit == 1) << a.Unit;
  EXPECT_TRUE(SabirBasic::Langage == 0 || SabirBasic::Langage == 1) << SabirBasic::Langage;
  EXPECT_TRUE(a.Orientation == 1 || a.Orientation == 2) << a.Orientation;
}

// A damaged file of any kind ends with usable values, the read-error message once, and
// a sound file that the next start reads without a word.
TEST_F(PrefsFile, EveryDamagedValueIsReplacedReportedOnceAndRewritten) {
  QByteArray utf16;
  for (char c : kDefaults) utf16.append(c).append('\0');
  const struct {
    const char* name;
    QByteArray file;
  } cases[] = {
      {"version 0", WithLine(2, "0")},
      {"version 3", WithLine(2, "3")},
      {"version -1", WithLine(2, "-1")},
      {"version 1e999", WithLine(2, "1e999")},
      {"negative length", WithLine(4, "-109.00000")},
      {"zero length", WithLine(4, "0")},
      {"length below the dialog's bounds", WithLine(4, "49.99999")},
      {"length above the dialog's bounds", WithLine(4, "200.00001")},
      {"NaN length", WithLine(4, "nan")},
      {"huge length", WithLine(4, "1e999")},
      {"unit 5", WithLine(6, "5")},
      {"unit -1", WithLine(6, "-1")},
      {"language 7", WithLine(8, "7")},
      {"language -2147483648", WithLine(8, "-2147483648")},
      {"orientation 99", WithLine(10, "99")},
      {"orientation 0", WithLine(10, "0")},
      {"UTF-16", utf16},
      {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20) + QByteArray(300, '\xee')},
      {"10 MB line", "PrefsVersion\n2\n" + QByteArray(10 << 20, '9') + "\n"},
      {"long value line", WithLine(4, QByteArray(5000, '1'))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WritePrefsBytes(c.file);
    app->PrefVersion = 2;
    app->Longueur = 109.0;
    app->Unit = 0;
    app->Orientation = 2;
    SetLanguage(0);
    platform::MsgBoxRecorder boxes;
    boxes.AnswerAllWith(platform::kMsgOk);
    app->ReadPreferences();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "MacPrefsTarvelo.txt. Read error.");
    EXPECT_EQ(boxes.shown[0].code, platform::kMsgCaution);
    ExpectUsableValues(*app);
    const QByteArray written = PrefsBytes();
    EXPECT_EQ(written.count('\n'), 13);
    EXPECT_LT(written.size(), 200);
    // The rewritten file is sound: read again, it gives no message and the same values.
    const double length = app->Longueur;
    boxes.shown.clear();
    app->ReadPreferences();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(app->Longueur, length);
    EXPECT_EQ(PrefsBytes(), written);
  }
}

// The other values of a file with one bad value are kept as read.
TEST_F(PrefsFile, ABadValueTakesItsStartUpValueAndTheOthersStay) {
  WritePrefsBytes("PrefsVersion\n2\nRef Length\n87.50000\nUnits\n9\nLangage\n1\nOrientation\n1\n"
                  "CheckAtStart\nfalse\n0\n");
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  app->ReadPreferences();
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(app->Longueur, 87.5);
  EXPECT_EQ(app->Unit, 0);
  EXPECT_EQ(SabirBasic::Langage, 1);
  EXPECT_EQ(app->Orientation, 1);
  EXPECT_FALSE(SparkleModule::CheckAtStart);
  EXPECT_FALSE(AutoLangModule::Automatic);
  EXPECT_EQ(PrefsBytes(), "PrefsVersion\n2\nRef Length\n87.50000\nUnits\n0\nLangage\n1\nOrientation\n1\n"
                          "CheckAtStart\nfalse\n0\n");
}

// A pipe under the file's name would hold the start for ever if it were opened for
// reading the usual way; it counts as unreadable and is replaced by a sound file. A
// watchdog opens the pipe's other end after a while, so that a reader that does block
// ends the test as a failure instead of hanging it.
TEST_F(PrefsFile, APipeIsUnreadableWithoutWaiting) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(PrefsPath()).constData(), 0600), 0);
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!done) {
      const int fd = ::open(QFile::encodeName(PrefsPath()).constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  });
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  QElapsedTimer clock;
  clock.start();
  app->ReadPreferences();
  const qint64 elapsed = clock.elapsed();
  done = true;
  watchdog.join();
  EXPECT_LT(elapsed, 2000);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "MacPrefsTarvelo.txt. Read error.");
  EXPECT_EQ(PrefsBytes(), kDefaults);
  EXPECT_TRUE(QFileInfo(PrefsPath()).isFile());
}

}  // namespace
