// The preferences file: its thirteen lines, reading with the version rules, damaged
// files, failed writes, the leftovers of killed writes, two instances writing and
// starting at once, two instances each changing its own values, and the file-error
// messages.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "numfields/PrefsDlg.h"
#include "platform/WholeFile.h"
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
      {106,
       "The preferences could not be saved: the file being written was removed before it was "
       "complete. They are still in effect; open Preferences and press Ok to save them.",
       QString::fromUtf8("Les préférences n'ont pas pu être enregistrées : le fichier en cours "
                         "d'écriture a été supprimé avant d'être complet. Elles restent en vigueur ; "
                         "ouvrez Préférences et cliquez sur Ok pour les enregistrer.")},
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
// watchdog opens the pipe's other end after a minute, so that a reader that does block
// ends the test as a failure instead of hanging it; a sound read, however slow the
// machine, never needs it.
TEST_F(PrefsFile, APipeIsUnreadableWithoutWaiting) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(PrefsPath()).constData(), 0600), 0);
  std::atomic<bool> done{false};
  bool rescued = false;
  std::thread watchdog([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!done) {
      const int fd = ::open(QFile::encodeName(PrefsPath()).constData(), O_WRONLY | O_NONBLOCK);
      // Opened only while a reader holds the pipe open.
      rescued = fd >= 0;
      if (fd >= 0) ::close(fd);
    }
  });
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  app->ReadPreferences();
  done = true;
  watchdog.join();
  EXPECT_FALSE(rescued) << "the read waited for a writer on the pipe";
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "MacPrefsTarvelo.txt. Read error.");
  EXPECT_EQ(PrefsBytes(), kDefaults);
  EXPECT_TRUE(QFileInfo(PrefsPath()).isFile());
}

// ---------------------------------------------------------------------------
// Leftovers of killed writes
// ---------------------------------------------------------------------------

// The names a write of the preferences gives its new content before the rename onto
// the file: hidden, the file's name, the program's marker and eight random letters.
const QRegularExpression kTempName(QStringLiteral("^\\.MacPrefsTarvelo\\.txt\\.tarvelo-write-[A-Za-z0-9]{8}$"));

const QByteArray kKept =
    "PrefsVersion\n2\nRef Length\n87.50000\nUnits\n1\nLangage\n1\nOrientation\n1\n"
    "CheckAtStart\nfalse\n0\n";

// Every entry of a folder but "." and "..", hidden ones too.
QStringList Entries(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  names.sort();
  return names;
}
// The same as one readable text.
std::string Listing(const QString& folder) { return Entries(folder).join(QStringLiteral(" | ")).toStdString(); }

void ExpectTheKeptValues(const App& a) {
  EXPECT_EQ(a.Longueur, 87.5);
  EXPECT_EQ(a.Unit, 1);
  EXPECT_EQ(SabirBasic::Langage, 1);
  EXPECT_EQ(a.Orientation, 1);
  EXPECT_FALSE(SparkleModule::CheckAtStart);
  EXPECT_FALSE(AutoLangModule::Automatic);
}

// Installs, in the calling process, a system-call filter. With `killAtRename` it kills
// the process with SIGKILL the moment it renames anything: a write is cut exactly between
// its new content being in place and its rename onto the file. With `noUnnamedFiles` the
// process cannot open unnamed temporary files, as on a file system that has none: a write
// then works in a named file from the start. False when the system refuses the filter.
bool InstallWriteFilter(bool killAtRename, bool noUnnamedFiles) {
  if (!killAtRename && !noUnnamedFiles) return true;
#if defined(__x86_64__)
  constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
  return false;
#endif
  struct sigaction action {};
  action.sa_handler = [](int) { ::kill(::getpid(), SIGKILL); };
  if (::sigaction(SIGSYS, &action, nullptr) != 0) return false;
  const uint32_t nrAt = offsetof(struct seccomp_data, nr);
  std::vector<sock_filter> code = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, nrAt),
  };
  const auto trapOn = [&](long nr) {
    code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(nr), 0, 1));
    code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP));
  };
  // An open of system call `nr` whose flags (argument `arg`) ask for an unnamed file
  // fails as it does where the file system has none.
  const auto refuseUnnamed = [&](long nr, int arg) {
    code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(nr), 0, 4));
    code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, uint32_t(offsetof(struct seccomp_data, args) + 8 * arg)));
    code.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, uint32_t(O_TMPFILE & ~O_DIRECTORY), 0, 1));
    code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)));
    code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, nrAt));
  };
  if (killAtRename) {
#ifdef __NR_rename
    trapOn(__NR_rename);
#endif
    trapOn(__NR_renameat);
    trapOn(__NR_renameat2);
  }
  if (noUnnamedFiles) {
#ifdef __NR_open
    refuseUnnamed(__NR_open, 1);
#endif
    refuseUnnamed(__NR_openat, 2);
  }
  code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

bool KillAtNextRename(bool noUnnamedFiles) { return InstallWriteFilter(true, noUnnamedFiles); }

// How a child process ended: its wait status, or -1 when it had to be stopped after
// `seconds`.
int WaitForChild(pid_t child, int seconds) {
  for (int i = 0; i < seconds * 100; ++i) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  return -1;
}

constexpr int kNoFilter = 77;

class KilledWrite : public ServicesTest, public ::testing::WithParamInterface<bool> {};

// A program killed while it writes its preferences, twice, leaves the new content of
// each write under a temporary name beside the former file; the next start removes both
// and reads the former values, which the file still holds.
TEST_P(KilledWrite, LeavesATemporaryFileThatTheNextStartRemoves) {
  const bool noUnnamedFiles = GetParam();
  WritePrefsBytes(kKept);
  const QByteArray newContent = "PrefsVersion\n2\nRef Length\n150.00000\nUnits\n0\nLangage\n0\n"
                                "Orientation\n2\nCheckAtStart\ntrue\n1\n";
  for (int kill = 0; kill < 2; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child writes the values a user has just chosen, and never returns.
      if (!KillAtNextRename(noUnnamedFiles)) ::_exit(kNoFilter);
      app->Longueur = 150.0;
      app->Unit = 0;
      SabirBasic::Langage = 0;
      app->Orientation = 2;
      SparkleModule::CheckAtStart = true;
      AutoLangModule::Automatic = true;
      app->WritePreferences();
      ::_exit(0);   // the write ended without renaming anything
    }
    const int status = WaitForChild(child, 120);
    ASSERT_NE(status, -1) << "the writing child did not end";
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoFilter) GTEST_SKIP() << "no system-call filter here";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  }
  // The former file is intact; beside it, the two new contents under their own names.
  EXPECT_EQ(PrefsBytes(), kKept);
  const QStringList before = Entries(dir.path());
  ASSERT_EQ(before.size(), 3) << Listing(dir.path());
  for (const QString& name : before) {
    if (name == app->PreferencesFileName) continue;
    EXPECT_TRUE(kTempName.match(name).hasMatch()) << name.toStdString();
    QFile leftover(dir.filePath(name));
    ASSERT_TRUE(leftover.open(QIODevice::ReadOnly));
    EXPECT_EQ(leftover.readAll(), newContent);
  }

  // The next start.
  App::ResetForTests();
  SetUp();
  platform::MsgBoxRecorder boxes;
  app->ReadPreferences();
  EXPECT_TRUE(boxes.shown.empty());
  ExpectTheKeptValues(*app);
  EXPECT_EQ(Listing(dir.path()), "MacPrefsTarvelo.txt");
  EXPECT_EQ(PrefsBytes(), kKept);
}

INSTANTIATE_TEST_SUITE_P(WritePaths, KilledWrite, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "NamedTemporaryFile" : "UnnamedTemporaryFile";
                         });

// ---------------------------------------------------------------------------
// Two instances at once
// ---------------------------------------------------------------------------

// A child process made by fork: it runs `body`, sends what went wrong (nothing when all
// went well) through a pipe and ends without returning into the test.
struct Child {
  pid_t pid = -1;
  int report = -1;   // the reading end of its pipe
};

Child Fork(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string said = body();
    said.resize(std::min<size_t>(said.size(), 2000));   // well below a pipe's room
    if (!said.empty() && ::write(fds[1], said.data(), said.size()) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return {};
  }
  return {pid, fds[0]};
}

// What an ended child sent.
std::string ReportOf(const Child& c) {
  std::string text;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(c.report, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
  ::close(c.report);
  return text;
}

// Blocks until the parent says go (true) or went away (false).
bool WaitForGo(int go) {
  char c;
  ssize_t n;
  while ((n = ::read(go, &c, 1)) < 0 && errno == EINTR) {
  }
  return n == 1;
}

// Whether the writer of `running` has ended (its end of the pipe is closed everywhere).
bool Ended(int running) {
  pollfd p{running, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLIN | POLLHUP)) != 0;
}

// The values of write number `i`, all of them usable, and the file that holds them. The
// length tells the others: a file mixed from two writes shows.
struct Written {
  int length, unit, langage, orientation;
  bool checkAtStart;
};
Written WriteNumber(int i) {
  const int k = i % 100;
  return {60 + k, k % 2, (k / 2) % 2, 1 + (k / 4) % 2, k % 3 != 0};
}
QByteArray FileOf(const Written& w) {
  return "PrefsVersion\n2\nRef Length\n" + QByteArray::number(w.length) + ".00000\nUnits\n" +
         QByteArray::number(w.unit) + "\nLangage\n" + QByteArray::number(w.langage) +
         "\nOrientation\n" + QByteArray::number(w.orientation) + "\nCheckAtStart\n" +
         (w.checkAtStart ? "true" : "false") + "\n0\n";
}

constexpr int kWrites = 500;

class SecondInstance : public ServicesTest, public ::testing::WithParamInterface<bool> {};

// One instance writes its preferences over and over, as a user changing them would,
// while a second one starts over and over: each start clears what killed writes left
// beside the file and reads it. No write fails, says a word or is lost, no start reads
// anything but a whole write or says a word, and nothing is left beside the file.
TEST_P(SecondInstance, WritingAndStartingAtOnceLoseNothing) {
  const bool noUnnamedFiles = GetParam();
  WritePrefsBytes(kKept);
  int go[2], running[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(running), 0);

  const Child writer = Fork([&]() -> std::string {
    ::close(go[1]);
    ::close(running[0]);
    if (!InstallWriteFilter(false, noUnnamedFiles)) return "no system-call filter here";
    if (!WaitForGo(go[0])) return "not started";
    platform::MsgBoxRecorder boxes;
    boxes.AnswerAllWith(platform::kMsgOk);
    for (int i = 0; i < kWrites; ++i) {
      const Written w = WriteNumber(i);
      app->Longueur = w.length;
      app->Unit = w.unit;
      SabirBasic::Langage = w.langage;
      app->Orientation = w.orientation;
      SparkleModule::CheckAtStart = w.checkAtStart;
      AutoLangModule::Automatic = false;
      const bool ok = app->WritePreferences();
      if (!ok || !boxes.shown.empty()) {
        return "write " + std::to_string(i) + (ok ? " succeeded" : " failed") + ", said: " +
               (boxes.shown.empty() ? std::string("nothing") : boxes.shown[0].text.toStdString());
      }
      // This instance is the only one that writes: the file holds what it just wrote.
      if (PrefsBytes() != FileOf(w)) return "write " + std::to_string(i) + " lost:\n" + PrefsBytes().toStdString();
    }
    return {};
  });
  const Child starter = Fork([&]() -> std::string {
    ::close(go[1]);
    ::close(running[1]);
    if (!InstallWriteFilter(false, noUnnamedFiles)) return "no system-call filter here";
    if (!WaitForGo(go[0])) return "not started";
    platform::MsgBoxRecorder boxes;
    boxes.AnswerAllWith(platform::kMsgOk);
    int starts = 0;
    // Bounded, in case the writer's end never closes.
    for (; starts < 1000000 && !Ended(running[0]); ++starts) {
      app->Longueur = 109.0;   // no write ever holds it
      app->ReadPreferences();
      if (!boxes.shown.empty()) return "start " + std::to_string(starts) + " said: " + boxes.shown[0].text.toStdString();
      // Either the former file or one whole write.
      const bool kept = app->Longueur == 87.5 && app->Unit == 1 && app->Orientation == 1;
      const int n = int(app->Longueur) - 60;
      const Written w = WriteNumber(n);
      const bool whole = n >= 0 && n < 100 && app->Longueur == w.length && app->Unit == w.unit &&
                         SabirBasic::Langage == w.langage && app->Orientation == w.orientation &&
                         SparkleModule::CheckAtStart == w.checkAtStart && !AutoLangModule::Automatic;
      if (!kept && !whole) return "start " + std::to_string(starts) + " read a length of " + std::to_string(app->Longueur);
    }
    return starts > 0 ? std::string() : "no start ran";
  });
  ::close(go[0]);
  ::close(running[0]);
  ::close(running[1]);
  ASSERT_GT(writer.pid, 0);
  ASSERT_GT(starter.pid, 0);
  // Both at once.
  const bool started = ::write(go[1], "gg", 2) == 2;
  ::close(go[1]);
  const int writerStatus = WaitForChild(writer.pid, 120);
  const int starterStatus = WaitForChild(starter.pid, 120);
  const std::string writerSaid = ReportOf(writer), starterSaid = ReportOf(starter);
  ASSERT_TRUE(started);
  if (writerSaid == "no system-call filter here") GTEST_SKIP() << writerSaid;
  ASSERT_NE(writerStatus, -1) << "the writing instance did not end";
  ASSERT_NE(starterStatus, -1) << "the starting instance did not end";
  EXPECT_TRUE(WIFEXITED(writerStatus) && WEXITSTATUS(writerStatus) == 0) << "status " << writerStatus;
  EXPECT_TRUE(WIFEXITED(starterStatus) && WEXITSTATUS(starterStatus) == 0) << "status " << starterStatus;
  EXPECT_EQ(writerSaid, "");
  EXPECT_EQ(starterSaid, "");
  // The last write is the file, and nothing stands beside it.
  EXPECT_EQ(PrefsBytes().toStdString(), FileOf(WriteNumber(kWrites - 1)).toStdString());
  EXPECT_EQ(Listing(dir.path()), "MacPrefsTarvelo.txt");
}

INSTANTIATE_TEST_SUITE_P(WritePaths, SecondInstance, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "NamedTemporaryFile" : "UnnamedTemporaryFile";
                         });

// A write whose new content is removed before its rename, by a program that pays no heed
// to the lock of a write in progress (a cleaner, an older version of this one), keeps the
// former file, tells the user in plain words, in the language in use, that the
// preferences were not saved, and leaves the values in effect; the next write saves them.
// The removal is real, so the write works in a named file from the start (child process).
TEST_F(PrefsFile, AWriteWhoseNewContentIsRemovedSaysSoAndTheNextWriteSaves) {
  const struct {
    int32_t langage;
    QString said;
  } cases[] = {
      {0, "MacPrefsTarvelo.txt: The preferences could not be saved: the file being written was "
          "removed before it was complete. They are still in effect; open Preferences and press Ok "
          "to save them."},
      {1, QString::fromUtf8("MacPrefsTarvelo.txt: Les préférences n'ont pas pu être enregistrées : "
                            "le fichier en cours d'écriture a été supprimé avant d'être complet. Elles "
                            "restent en vigueur ; ouvrez Préférences et cliquez sur Ok pour les "
                            "enregistrer.")},
  };
  const QString folder = dir.path();
  const auto removeNewContent = [folder] {
    for (const QString& name : Entries(folder)) {
      if (kTempName.match(name).hasMatch()) QFile::remove(folder + "/" + name);
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.langage);
    WritePrefsBytes(kKept);
    const Child child = Fork([&]() -> std::string {
      if (!InstallWriteFilter(false, true)) return "no system-call filter here";
      SetLanguage(c.langage);
      app->Longueur = 150.0;
      platform::MsgBoxRecorder boxes;
      boxes.AnswerAllWith(platform::kMsgOk);
      std::string report;
      {
        const platform::ScopedBeforeReplace removal(removeNewContent);
        report += app->WritePreferences() ? "saved\n" : "not saved\n";
      }
      for (const auto& box : boxes.shown) {
        report += box.text.toStdString() + "\n" + std::to_string(box.code) + " " + box.title.toStdString() + "\n";
      }
      report += PrefsBytes().toStdString() + Listing(folder) + "\n";
      boxes.shown.clear();
      report += app->Longueur == 150.0 ? "in effect\n" : "forgotten\n";
      report += app->WritePreferences() && boxes.shown.empty() ? "saved\n" : "not saved\n";
      report += PrefsBytes().mid(0, 36).toStdString();
      return report;
    });
    ASSERT_GT(child.pid, 0);
    const int status = WaitForChild(child.pid, 120);
    const std::string report = ReportOf(child);
    if (report == "no system-call filter here") GTEST_SKIP() << report;
    ASSERT_NE(status, -1) << "the writing child did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const std::string warning = c.langage == 0 ? "Warning !" : "Attention !";
    EXPECT_EQ(report, "not saved\n" + c.said.toStdString() + "\n48 " + warning + "\n" +
                          std::string(kKept.constData()) + "MacPrefsTarvelo.txt\n" +
                          "in effect\nsaved\nPrefsVersion\n2\nRef Length\n150.00000\n");
  }
}

// Only the names the write makes, in the preferences' own folder, as regular files: a
// user's file, folder or link that merely looks like one stays as it is, and so does
// every copy a person makes of the file, whatever its name (a name of the form that an
// earlier version gave its new content, the file's name, a point and six letters, too).
TEST_F(PrefsFile, StartRemovesOnlyTheWritesOwnLeftovers) {
  QDir top(dir.path());
  ASSERT_TRUE(top.mkpath("Quorvane") && top.mkpath("elsewhere") &&
              top.mkpath("Quorvane/.MacPrefsTarvelo.txt.tarvelo-write-Folder12"));
  const QString folder = dir.filePath("Quorvane");
  app->PrefsFolder = platform::FolderItem(folder);
  app->PrefFile = folder + "/MacPrefsTarvelo.txt";
  WritePrefsBytes(kKept);
  const auto make = [](const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
  };
  const QStringList leftovers = {".MacPrefsTarvelo.txt.tarvelo-write-AbCdEf01",
                                 ".MacPrefsTarvelo.txt.tarvelo-write-zzzzzzzz",
                                 ".MacPrefsTarvelo.txt.tarvelo-write-QWERTY99"};
  for (const QString& name : leftovers) make(folder + "/" + name, "PrefsVersion\n2\n");
  const QStringList lookAlikes = {
      "MacPrefsTarvelo.txt.backup",       // copies as people name them
      "MacPrefsTarvelo.txt.Backup",
      "MacPrefsTarvelo.txt.BACKUP",
      "MacPrefsTarvelo.txt.before",
      "MacPrefsTarvelo.txt.oldone",
      "MacPrefsTarvelo.txt.prefsA",
      "MacPrefsTarvelo.txt.saved1",
      "MacPrefsTarvelo.txt.orig",
      "MacPrefsTarvelo.txt.copy2",
      "MacPrefsTarvelo.txt.AbCdEf",       // an earlier version's leftover: maybe a copy
      "MacPrefsTarvelo.txt.abcde",
      "MacPrefsTarvelo.txt.abc-de",
      "MacPrefsTarvelo.txt.bak",
      "MacPrefsTarvelo.txt~",
      "MacPrefsTarvelo.txt.tarvelo-write-AbCdEf01",             // not hidden
      ".MacPrefsTarvelo.txt.tarvelo-write-AbCdEf0",             // seven
      ".MacPrefsTarvelo.txt.tarvelo-write-AbCdEf012",           // nine
      ".MacPrefsTarvelo.txt.tarvelo-write-AbCd Ef0",
      ".MacPrefsTarvelo.txt.tarvelo-write-AbCdEf01.backup",
      ".macprefstarvelo.txt.tarvelo-write-AbCdEf01",            // another case
      ".Other.txt.tarvelo-write-AbCdEf01",
      ".tarvelo-write-AbCdEf01",
      QString::fromUtf8(".MacPrefsTarvelo.txt.tarvelo-write-\xc3\xa9tudes12"),   // beyond ASCII
  };
  for (const QString& name : lookAlikes) make(folder + "/" + name, "mine");
  make(dir.filePath("elsewhere/notes.txt"), "mine");
  make(folder + "/.MacPrefsTarvelo.txt.tarvelo-write-Folder12/inside.txt", "mine");
  // The write's own names, but not the write's own files: links and files elsewhere.
  const QString notes = dir.filePath("elsewhere/notes.txt");
  const auto in = [&](const char* name) { return QFile::encodeName(folder + "/" + name); };
  ASSERT_EQ(::symlink(QFile::encodeName(notes).constData(),
                      in(".MacPrefsTarvelo.txt.tarvelo-write-Symlnk12").constData()), 0);
  ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath("elsewhere")).constData(),
                      in(".MacPrefsTarvelo.txt.tarvelo-write-LinkDr12").constData()), 0);
  ASSERT_EQ(::symlink("nowhere", in(".MacPrefsTarvelo.txt.tarvelo-write-Broken12").constData()), 0);
  ASSERT_EQ(::link(QFile::encodeName(notes).constData(), in(".MacPrefsTarvelo.txt.tarvelo-write-HrdLnk12").constData()),
            0);
  make(dir.filePath(".MacPrefsTarvelo.txt.tarvelo-write-Parent12"), "mine");
  make(dir.filePath("elsewhere/.MacPrefsTarvelo.txt.tarvelo-write-Abroad12"), "mine");
  const std::string expected = [&] {
    QStringList names = Entries(folder);
    for (const QString& name : leftovers) names.removeOne(name);
    return names.join(QStringLiteral(" | ")).toStdString();
  }();
  const std::string parent = Listing(dir.path());
  const std::string elsewhere = Listing(dir.filePath("elsewhere"));

  platform::MsgBoxRecorder boxes;
  app->ReadPreferences();
  EXPECT_TRUE(boxes.shown.empty());
  ExpectTheKeptValues(*app);
  EXPECT_EQ(PrefsBytes(), kKept);
  EXPECT_EQ(Listing(folder), expected);
  EXPECT_EQ(Listing(dir.path()), parent);
  EXPECT_EQ(Listing(dir.filePath("elsewhere")), elsewhere);
  for (const QString& name : lookAlikes) {
    QFile f(folder + "/" + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == "mine") << name.toStdString();
  }
  EXPECT_TRUE(QFileInfo(folder + "/.MacPrefsTarvelo.txt.tarvelo-write-Folder12/inside.txt").isFile());
  EXPECT_TRUE(QFileInfo(folder + "/.MacPrefsTarvelo.txt.tarvelo-write-Symlnk12").isSymLink());
  EXPECT_TRUE(QFileInfo(folder + "/.MacPrefsTarvelo.txt.tarvelo-write-LinkDr12").isSymLink());
  EXPECT_TRUE(QFileInfo(notes).isFile());
  EXPECT_EQ(QFileInfo(notes).size(), 4);
}

// ---------------------------------------------------------------------------
// Two copies, each changing its own values
// ---------------------------------------------------------------------------

// A sound file with English chosen by the user (line 13 is 0), and line `n` of the text
// of a preferences file.
const QByteArray kEnglishChosen = WithLine(13, "0");
QByteArray LineOf(const QByteArray& file, int n) { return file.split('\n').value(n - 1); }

// What the other copy's write leaves in the file: the file as it is, with some lines
// changed.
void OtherCopyWrites(const QString& path, std::initializer_list<std::pair<int, QByteArray>> lines) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QList<QByteArray> text = f.readAll().split('\n');
  f.close();
  for (const auto& [n, value] : lines) text[n - 1] = value;
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.join('\n'));
}

// This copy started before the other one chose French, a reference length of 150 mm and
// portrait; this copy's user then only unticks "Check for updates at start" in the
// Preferences dialog and presses OK. The file holds both copies' choices, and this
// copy's own window goes on with what it holds.
TEST_F(PrefsFile, OkInTheDialogKeepsWhatAnotherCopyChoseMeanwhile) {
  // The system speaks English; the language follows it.
  platform::hooks().autoLangage = [] { return QStringLiteral("0"); };
  WritePrefsBytes(kDefaults);
  platform::MsgBoxRecorder boxes;
  app->ReadPreferences();
  ASSERT_EQ(SabirBasic::Langage, 0);
  ASSERT_TRUE(AutoLangModule::Automatic);

  OtherCopyWrites(PrefsPath(), {{4, "150.00000"}, {8, "1"}, {10, "1"}, {13, "0"}});

  // The real dialog in its real modal loop, played as the user does: a click in the
  // check box, a click on OK.
  bool ticked = true;
  const bool seen = InPreferencesDialog(app, [&](PrefsDlg* d) {
    QTest::mouseClick(d->CBUpdAtStart, Qt::LeftButton, {}, QPoint(8, 10));
    ticked = d->CBUpdAtStart->isChecked();
    QTest::mouseClick(d->PBOk, Qt::LeftButton);
  });
  ASSERT_TRUE(seen) << "the Preferences dialog was not shown modally";
  EXPECT_FALSE(ticked);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(PrefsBytes().toStdString(),
            "PrefsVersion\n2\nRef Length\n150.00000\nUnits\n0\nLangage\n1\nOrientation\n1\n"
            "CheckAtStart\nfalse\n0\n");
  EXPECT_FALSE(SparkleModule::CheckAtStart);
  EXPECT_EQ(app->Longueur, 109.0);
  EXPECT_EQ(SabirBasic::Langage, 0);
  EXPECT_EQ(app->Orientation, 2);
}

// The user's keys in the language pop-up, each a choice of a row. A person comes to the
// pop-up long after any letter typed in an earlier showing: its search by typed letters
// starts afresh, as it does after such a pause.
void PickLanguage(PrefsDlg* d, std::initializer_list<Qt::Key> keys) {
  d->PPLangage->view()->keyboardSearch(QString());
  d->PPLangage->setFocus();
  for (Qt::Key k : keys) QTest::keyClick(d->PPLangage, k);
}

// The language and whether it follows the system are one choice, made in one pop-up:
// a write puts both as this copy's user chose them, or both as the file has them. A
// language picked by name is the one of the next start, whatever the system speaks, and
// of two copies the later choice wins whole.
TEST_F(PrefsFile, TheLanguageChoiceGoesOnTheFileWhole) {
  struct Case {
    const char* name;
    QByteArray file;                                         // what this copy starts on
    const char* system;                                      // the system's language
    std::initializer_list<std::pair<int, QByteArray>> other; // the other copy's write
    std::function<void(PrefsDlg*)> user;
    QByteArray line8, line13;
    int32_t shownAfter;                                      // the language of the window
  };
  const Case cases[] = {
      {"French by name in a program that followed a French system", WithLine(13, "1"), "1", {},
       [](PrefsDlg* d) {
         PickLanguage(d, {Qt::Key_F});   // "Français"
         d->PBOk->click();
       },
       "1", "0", 1},
      {"English again, by name, after the other copy chose French", kEnglishChosen, "0",
       {{8, "1"}, {13, "0"}},
       [](PrefsDlg* d) {
         PickLanguage(d, {Qt::Key_Down, Qt::Key_Up});   // French, then English
         d->PBOk->click();
       },
       "0", "0", 0},
      {"Automatic after the other copy chose French by name", kEnglishChosen, "0",
       {{8, "1"}, {13, "0"}},
       [](PrefsDlg* d) {
         PickLanguage(d, {Qt::Key_Home});   // "Automatic", the system's English
         d->PBOk->click();
       },
       "0", "1", 0},
      {"no language picked: the other copy's choice stays whole", kEnglishChosen, "0",
       {{8, "1"}, {13, "1"}},
       [](PrefsDlg* d) {
         d->CBUpdAtStart->click();
         d->PBOk->click();
       },
       "1", "1", 0},
      {"a language picked then put back with Cancel is no choice", kEnglishChosen, "0",
       {{8, "1"}, {13, "0"}},
       [](PrefsDlg* d) {
         PickLanguage(d, {Qt::Key_Down, Qt::Key_Up});
         d->PBCancel->click();
       },
       "1", "0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App::ResetForTests();
    SetUp();
    const QString system = QString::fromLatin1(c.system);
    platform::hooks().autoLangage = [system] { return system; };
    WritePrefsBytes(c.file);
    platform::MsgBoxRecorder boxes;
    app->ReadPreferences();
    SabirBasic::SetLangage();
    if (!std::empty(c.other)) OtherCopyWrites(PrefsPath(), c.other);
    ASSERT_TRUE(InPreferencesDialog(app, c.user));
    // A later write of something else (the page set-up's, say) changes nothing of it.
    EXPECT_TRUE(app->WritePreferences());
    EXPECT_TRUE(boxes.shown.empty());
    const QByteArray file = PrefsBytes();
    EXPECT_EQ(LineOf(file, 8), c.line8);
    EXPECT_EQ(LineOf(file, 13), c.line13);
    EXPECT_EQ(SabirBasic::Langage, c.shownAfter);

    // The next start speaks what the file says, under either system language.
    for (const char* next : {"0", "1"}) {
      App::ResetForTests();
      SetUp();
      const QString nextSystem = QString::fromLatin1(next);
      platform::hooks().autoLangage = [nextSystem] { return nextSystem; };
      app->ReadPreferences();
      EXPECT_EQ(SabirBasic::Langage, c.line13 == "1" ? nextSystem.toInt() : c.line8.toInt())
          << "system " << next;
      EXPECT_EQ(AutoLangModule::Automatic, c.line13 == "1") << "system " << next;
    }
  }
}

// A language picked by name goes on the file with the write that follows the pick, and
// with that write only: the other copy may choose another language later, and this
// copy's next write, for anything else, keeps that later choice and the other copy's
// other values. This copy's window goes on in the language its user picked.
TEST_F(PrefsFile, ALanguagePickedOnceIsWrittenOnce) {
  struct Case {
    const char* name;
    std::function<void(App*)> writeAgain;   // this copy's later write, of something else
    QByteArray expected;
  };
  const Case cases[] = {
      {"the user unticks \"Check for updates at start\" in the dialog",
       [](App* a) {
         ASSERT_TRUE(InPreferencesDialog(a, [](PrefsDlg* d) {
           QTest::mouseClick(d->CBUpdAtStart, Qt::LeftButton, {}, QPoint(8, 10));
           QTest::mouseClick(d->PBOk, Qt::LeftButton);
         }));
       },
       "PrefsVersion\n2\nRef Length\n150.00000\nUnits\n1\nLangage\n0\nOrientation\n2\n"
       "CheckAtStart\nfalse\n0\n"},
      {"the page set-up writes portrait",
       [](App* a) {
         a->Orientation = 1;
         EXPECT_TRUE(a->WritePreferences());
       },
       "PrefsVersion\n2\nRef Length\n150.00000\nUnits\n1\nLangage\n0\nOrientation\n1\n"
       "CheckAtStart\ntrue\n0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App::ResetForTests();
    SetUp();   // the system speaks French, and the program follows it
    WritePrefsBytes(WithLine(13, "1"));
    platform::MsgBoxRecorder boxes;
    app->ReadPreferences();
    SabirBasic::SetLangage();
    ASSERT_EQ(SabirBasic::Langage, 1);
    // The user confirms French by its name: from now on French, whatever the system.
    ASSERT_TRUE(InPreferencesDialog(app, [](PrefsDlg* d) {
      PickLanguage(d, {Qt::Key_F});   // "Français"
      EXPECT_EQ(d->PPLangage->currentText(), SabirBasic::FrenchLangage);
      QTest::mouseClick(d->PBOk, Qt::LeftButton);
    }));
    ASSERT_EQ(LineOf(PrefsBytes(), 8), "1");
    ASSERT_EQ(LineOf(PrefsBytes(), 13), "0");

    // The other copy's user then chooses English, a length of 150 mm and inches.
    OtherCopyWrites(PrefsPath(), {{4, "150.00000"}, {6, "1"}, {8, "0"}, {13, "0"}});
    c.writeAgain(app);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(PrefsBytes().toStdString(), c.expected.toStdString());
    EXPECT_EQ(SabirBasic::Langage, 1);
    EXPECT_FALSE(AutoLangModule::Automatic);

    // The next start speaks English, on this French system too.
    App::ResetForTests();
    SetUp();
    app->ReadPreferences();
    EXPECT_EQ(SabirBasic::Langage, 0);
    EXPECT_FALSE(AutoLangModule::Automatic);
  }
}

// Cancel puts the language back together with whether it follows the system, as both
// were when the dialog opened; the next write stores nothing of what was cancelled.
TEST_F(PrefsFile, CancelPutsTheWholeLanguageChoiceBack) {
  struct Case {
    const char* name;
    QByteArray file;
    Qt::Key key;   // the row the user picks before Cancel
  };
  const Case cases[] = {
      {"a fixed English, then Automatic on a French system", kEnglishChosen, Qt::Key_Home},
      {"a fixed English, then French", kEnglishChosen, Qt::Key_Down},
      {"Automatic on a French system, then English", WithLine(13, "1"), Qt::Key_Down},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App::ResetForTests();
    SetUp();   // the system speaks French
    WritePrefsBytes(c.file);
    platform::MsgBoxRecorder boxes;
    app->ReadPreferences();
    SabirBasic::SetLangage();
    const int32_t langage = SabirBasic::Langage;
    const bool automatic = AutoLangModule::Automatic;
    const QString warning = SabirBasic::Warning;
    int32_t picked = -1;
    ASSERT_TRUE(InPreferencesDialog(app, [&](PrefsDlg* d) {
      PickLanguage(d, {c.key});
      picked = d->PPLangage->currentIndex();
      d->PBCancel->click();
    }));
    ASSERT_NE(picked, automatic ? 0 : langage + 1) << "the key picked no other row";
    EXPECT_EQ(SabirBasic::Langage, langage);
    EXPECT_EQ(AutoLangModule::Automatic, automatic);
    EXPECT_EQ(SabirBasic::Warning, warning);
    // The next showing selects the row of the choice as it was.
    int32_t shownRow = -1;
    ASSERT_TRUE(InPreferencesDialog(app, [&](PrefsDlg* d) {
      shownRow = d->PPLangage->currentIndex();
      d->PBCancel->click();
    }));
    EXPECT_EQ(shownRow, automatic ? 0 : langage + 1);
    // A write for anything else stores the file's choice as it stood.
    app->Orientation = 1;
    EXPECT_TRUE(app->WritePreferences());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(LineOf(PrefsBytes(), 8), LineOf(c.file, 8));
    EXPECT_EQ(LineOf(PrefsBytes(), 13), LineOf(c.file, 13));
  }
}

// Between this copy's writes the other copy writes too: what each copy changed last is
// what the file holds; a file that is damaged or gone when this copy writes is written
// whole from this copy's values, without a word.
TEST_F(PrefsFile, EachWriteChangesOnlyThisCopysOwnChanges) {
  struct Case {
    const char* name;
    std::function<void()> steps;   // after a start on kEnglishChosen
    QByteArray expected;
  };
  const auto write = [this] { EXPECT_TRUE(app->WritePreferences()); };
  const Case cases[] = {
      {"this copy's later change of the same value wins",
       [&] {
         OtherCopyWrites(PrefsPath(), {{4, "150.00000"}, {6, "1"}});
         app->Longueur = 120.0;
         write();
       },
       "PrefsVersion\n2\nRef Length\n120.00000\nUnits\n1\nLangage\n0\nOrientation\n2\n"
       "CheckAtStart\ntrue\n0\n"},
      {"the other copy's later change of the same value wins",
       [&] {
         app->Longueur = 120.0;
         write();
         OtherCopyWrites(PrefsPath(), {{4, "150.00000"}});
         app->Orientation = 1;
         write();
       },
       "PrefsVersion\n2\nRef Length\n150.00000\nUnits\n0\nLangage\n0\nOrientation\n1\n"
       "CheckAtStart\ntrue\n0\n"},
      {"a second write keeps what the other copy changed before the first",
       [&] {
         OtherCopyWrites(PrefsPath(), {{8, "1"}, {12, "false"}});
         app->Longueur = 120.0;
         write();
         app->Orientation = 1;
         write();
       },
       "PrefsVersion\n2\nRef Length\n120.00000\nUnits\n0\nLangage\n1\nOrientation\n1\n"
       "CheckAtStart\nfalse\n0\n"},
      {"a change whose write failed goes with the next write",
       [&] {
         app->Longueur = 120.0;
         {
           const platform::ScopedWriteFault full(platform::WriteStage::Flush, ENOSPC);
           platform::MsgBoxRecorder boxes;
           boxes.AnswerAllWith(platform::kMsgOk);
           EXPECT_FALSE(app->WritePreferences());
           EXPECT_EQ(boxes.shown.size(), 1u);
         }
         OtherCopyWrites(PrefsPath(), {{6, "1"}});
         write();
       },
       "PrefsVersion\n2\nRef Length\n120.00000\nUnits\n1\nLangage\n0\nOrientation\n2\n"
       "CheckAtStart\ntrue\n0\n"},
      {"a damaged file is written whole",
       [&] {
         WritePrefsBytes(WithLine(6, "9"));
         app->Orientation = 1;
         write();
       },
       "PrefsVersion\n2\nRef Length\n109.00000\nUnits\n0\nLangage\n0\nOrientation\n1\n"
       "CheckAtStart\ntrue\n0\n"},
      {"a missing file is written whole",
       [&] {
         QFile::remove(PrefsPath());
         app->Orientation = 1;
         write();
       },
       "PrefsVersion\n2\nRef Length\n109.00000\nUnits\n0\nLangage\n0\nOrientation\n1\n"
       "CheckAtStart\ntrue\n0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App::ResetForTests();
    SetUp();
    WritePrefsBytes(kEnglishChosen);
    platform::MsgBoxRecorder boxes;
    app->ReadPreferences();
    c.steps();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(PrefsBytes().toStdString(), c.expected.toStdString());
  }
}

// Two real copies, each changing its own value over and over while the other one does
// the same: no write undoes the other copy's value, and at the end each value is the
// one its copy wrote last, every other value as it was.
TEST_F(PrefsFile, TwoCopiesWritingAtOnceLoseNeitherChange) {
  WritePrefsBytes(kEnglishChosen);
  constexpr int kEach = 300;
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  // A copy that starts, waits for the go, then for each write i sets its own value
  // (`set`) and writes; line `line` of the file must then hold `text(i)`.
  const auto copy = [&](int line, const std::function<void(int)>& set, const std::function<QByteArray(int)>& text) {
    return Fork([&, line]() -> std::string {
      ::close(go[1]);
      platform::MsgBoxRecorder boxes;
      boxes.AnswerAllWith(platform::kMsgOk);
      app->ReadPreferences();
      if (!WaitForGo(go[0])) return "not started";
      for (int i = 0; i < kEach; ++i) {
        set(i);
        if (!app->WritePreferences() || !boxes.shown.empty())
          return "write " + std::to_string(i) + " failed or said something";
        // The other copy may have written since, but never undoes this value.
        const QByteArray now = LineOf(PrefsBytes(), line);
        if (now != text(i)) return "write " + std::to_string(i) + " undone: line " + std::to_string(line) + " holds " + now.toStdString();
      }
      return {};
    });
  };
  const auto length = [](int i) { return 60 + i % 100; };
  const auto orientation = [](int i) { return i % 2 == 0 ? 2 : 1; };   // the last one is 1
  const Child lengths = copy(4, [&](int i) { app->Longueur = length(i); },
                             [&](int i) { return QByteArray::number(length(i)) + ".00000"; });
  const Child orientations = copy(10, [&](int i) { app->Orientation = orientation(i); },
                                  [&](int i) { return QByteArray::number(orientation(i)); });
  ::close(go[0]);
  ASSERT_GT(lengths.pid, 0);
  ASSERT_GT(orientations.pid, 0);
  const bool started = ::write(go[1], "gg", 2) == 2;
  ::close(go[1]);
  const int lengthsStatus = WaitForChild(lengths.pid, 120);
  const int orientationsStatus = WaitForChild(orientations.pid, 120);
  ASSERT_TRUE(started);
  ASSERT_NE(lengthsStatus, -1) << "the copy changing the length did not end";
  ASSERT_NE(orientationsStatus, -1) << "the copy changing the orientation did not end";
  EXPECT_EQ(ReportOf(lengths), "");
  EXPECT_EQ(ReportOf(orientations), "");
  EXPECT_TRUE(WIFEXITED(lengthsStatus) && WEXITSTATUS(lengthsStatus) == 0) << "status " << lengthsStatus;
  EXPECT_TRUE(WIFEXITED(orientationsStatus) && WEXITSTATUS(orientationsStatus) == 0) << "status " << orientationsStatus;
  EXPECT_EQ(PrefsBytes().toStdString(),
            "PrefsVersion\n2\nRef Length\n" + std::to_string(length(kEach - 1)) +
                ".00000\nUnits\n0\nLangage\n0\nOrientation\n1\nCheckAtStart\ntrue\n0\n");
  EXPECT_EQ(Listing(dir.path()), "MacPrefsTarvelo.txt");
}

}  // namespace
