// The preferences file (thirteen lines of labels and values, read once at start-up and
// rewritten whenever a value changes), the one place where file errors become
// messages, and the preferences command.
#include <QCheckBox>
#include <QPrinter>
#include <cerrno>
#include <optional>

#include "app/App.h"
#include "app/AppSvcPage.h"
#include "numfields/PrefsDlg.h"
#include "platform/FileRef.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "platform/WholeFile.h"
#include "texts/AutoLangModule.h"
#include "texts/SabirBasic.h"
#include "update/SparkleModule.h"

namespace {

// A sound preferences file is a few hundred bytes; more than this is not read, and a
// line longer than a few kilobytes counts as damage.
constexpr qint64 kMaxPrefsBytes = 64 * 1024;
constexpr qsizetype kMaxLineChars = 4096;
// The reference length the preferences dialog accepts, in millimetres.
constexpr double kMinLength = 50.0;
constexpr double kMaxLength = 200.0;

// The system's own words for the failure behind `code`, on a line of their own, where
// the program's text for the code does not already say it; otherwise nothing. A full
// disk, a quota or a read-only file system thus tells the user what to do about it.
QString SystemCause(int code, int systemError) {
  if (systemError == 0) return {};
  switch (code) {
    case platform::kFileDestNotExist:
      if (systemError == ENOENT || systemError == ENOTDIR) return {};
      break;
    case platform::kFileNotFound:
      if (systemError == ENOENT) return {};
      break;
    case platform::kFileAccessDenied:
      if (systemError == EACCES || systemError == EPERM) return {};
      break;
    case platform::kFileOutOfMemory:
      if (systemError == ENOMEM) return {};
      break;
    case platform::kFileInUse:
      if (systemError == EBUSY) return {};
      break;
    case platform::kFileWriteLost:
      return {};   // the text says what happened; the system's "No such file" would mislead
    default: break;
  }
  return QStringLiteral("\n") + platform::SystemErrorText(systemError);
}

void ReportReadError(const platform::FolderItem& f) {
  platform::MsgBox(f.DisplayName() + ". " + SabirBasic::ReadFileError +
                       SystemCause(f.LastErrorCode(), f.LastSystemError()),
                   platform::kMsgCaution, SabirBasic::Warning + " !");
}

// The value of an integer line when its whole part lies in [lo, hi]; otherwise
// `fallback`, and `damaged` is set. A NaN or infinite number is out of every range.
int32_t CheckedInteger(const QString& line, int32_t lo, int32_t hi, int32_t fallback, bool* damaged) {
  const double v = platform::Val(line);
  if (!(v >= lo && v < hi + 1.0)) {
    *damaged = true;
    return fallback;
  }
  return platform::ToInt32(v);
}

// What one read of the file gave: every value it holds, each one that is missing or
// unusable left at its fallback.
struct PrefsRead {
  App::PrefsValues values;
  bool damaged = false;         // a value the program cannot use took its fallback
  bool complete = true;         // false once the file ended early or held an overlong line
  bool lengthRead = false;      // line 4 was reached
  bool automaticRead = false;   // line 13 was reached
};

// Reads the lines of the file from `in`, by the rules of the start: labels skipped
// unread, each value checked against what the program can use, lines 11 to 13 only in a
// file of version 2. Line 8 is taken as written, whatever line 13 says.
PrefsRead ParsePrefs(platform::TextInputStream& in, const App::PrefsValues& fallback) {
  PrefsRead r;
  r.values = fallback;
  // A file that ends before its last expected line, or holds an overlong line, is
  // damaged from there on: what was read stays, the rest keeps its fallback.
  auto next = [&](QString* line) {
    if (!r.complete || in.EndOfFile()) {
      r.complete = false;
      return false;
    }
    const QString text = in.ReadLine();
    if (text.size() > kMaxLineChars) {
      r.complete = false;
      return false;
    }
    if (line) *line = text;
    return true;
  };
  QString line;
  if (next(nullptr) && next(&line)) r.values.version = CheckedInteger(line, 1, 2, fallback.version, &r.damaged);
  if (next(nullptr) && next(&line)) {
    const double length = platform::Val(line);
    if (length >= kMinLength && length <= kMaxLength) {
      r.values.length = length;
    } else {
      r.damaged = true;
    }
    r.lengthRead = true;
  }
  if (next(nullptr) && next(&line)) r.values.unit = CheckedInteger(line, 0, 1, fallback.unit, &r.damaged);
  if (next(nullptr) && next(&line)) r.values.langage = CheckedInteger(line, 0, 1, fallback.langage, &r.damaged);
  if (next(nullptr) && next(&line))
    r.values.orientation = CheckedInteger(line, 1, 2, fallback.orientation, &r.damaged);
  if (r.complete && r.values.version > 1) {
    // Lines 11 and 12 belong to the update module, line 13 to the language choice.
    if (in.EndOfFile()) {
      r.complete = false;
    } else {
      r.values.checkAtStart = SparkleModule::ReadCheckStartValue(in);
      if (next(&line)) {
        r.values.automatic = platform::Val(line) == 1.0;
        r.automaticRead = true;
      }
    }
  }
  return r;
}

// The values of the file as it is now, read without a word to the user: empty when it
// is missing, cannot be read or is damaged in any way the start would report. Lines a
// file of version 1 does not use give the values of `fallback`.
std::optional<App::PrefsValues> SoundPrefsOnDisk(const QString& path, const App::PrefsValues& fallback) {
  const platform::FolderItem f(path);
  if (!f.Exists()) return std::nullopt;
  std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(f, kMaxPrefsBytes);
  if (!in) return std::nullopt;
  const PrefsRead r = ParsePrefs(*in, fallback);
  in->Close();
  if (!r.complete || r.damaged) return std::nullopt;
  return r.values;
}

// What a write puts on the file: this copy's own changes (a value in memory that differs
// from what it read or wrote last), and for every other value what the file holds now,
// which another copy of the program may have changed meanwhile. The language (line 8)
// and whether it follows the system (line 13) are one choice of the user's, made in one
// pop-up: both come from this copy when it changed either or its user `chose` one, else
// both from the file. Taken apart, a language picked by name in a program that followed
// a system of the same language would keep the file's line 8 with this copy's line 13.
App::PrefsValues Merged(const App::PrefsValues& mine, const App::PrefsValues& before,
                        const App::PrefsValues& onDisk, bool chosen) {
  const auto pick = [](auto m, auto b, auto d) { return m != b ? m : d; };
  const bool myLangage = chosen || mine.langage != before.langage || mine.automatic != before.automatic;
  return {pick(mine.version, before.version, onDisk.version),
          pick(mine.length, before.length, onDisk.length),
          pick(mine.unit, before.unit, onDisk.unit),
          myLangage ? mine.langage : onDisk.langage,
          pick(mine.orientation, before.orientation, onDisk.orientation),
          pick(mine.checkAtStart, before.checkAtStart, onDisk.checkAtStart),
          myLangage ? mine.automatic : onDisk.automatic};
}

// Writes the thirteen lines of `v` as the whole new content of `f`. False on a failure,
// with `f`'s error code set; nothing is shown.
bool WritePrefsLines(const platform::FolderItem& f, const App::PrefsValues& v) {
  // The lines go out as one whole-file write: on a full disk or any other failure the
  // former file stays as it was.
  std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(f);
  if (!out) return false;
  bool ok = out->WriteLine(QStringLiteral("PrefsVersion")) && out->WriteLine(QString::number(v.version)) &&
            out->WriteLine(QStringLiteral("Ref Length")) &&
            out->WriteLine(platform::Format(v.length, QStringLiteral("###.00000"))) &&
            out->WriteLine(QStringLiteral("Units")) && out->WriteLine(QString::number(v.unit)) &&
            out->WriteLine(QStringLiteral("Langage")) && out->WriteLine(QString::number(v.langage)) &&
            out->WriteLine(QStringLiteral("Orientation")) && out->WriteLine(QString::number(v.orientation));
  if (ok) {
    SparkleModule::WriteCheckStartValue(*out, v.checkAtStart);
    ok = out->WriteLine(v.automatic ? QStringLiteral("1") : QStringLiteral("0"));
  }
  return ok && out->Close();
}

}  // namespace

App::PrefsValues App::PrefsInMemory() const {
  return {PrefVersion, Longueur, Unit, SabirBasic::Langage, Orientation, SparkleModule::CheckAtStart,
          AutoLangModule::Automatic};
}

void App::ReadPreferences() {
  // Until this read proves the file sound, the next write is a whole one.
  prefsOnFile_.reset();
  langageChosen_ = false;
  const platform::FolderItem f(PrefFile);
  // A write of this file that a kill cut short, between its write and its rename, left
  // its new content under a temporary name beside it; such files would pile up, start
  // after start. The file itself still holds the former values, read below. Another
  // instance of the program may be writing the file right now: its write holds its own
  // new content, which is therefore no leftover and stays.
  platform::RemoveWriteLeftovers(f);
  if (!f.Exists() || !CheckFileError(f)) {
    WritePreferences();
    return;
  }
  // Only a regular file is read, and only its first kilobytes: a pipe, a device or a
  // huge file counts as unreadable instead of holding up the start.
  std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(f, kMaxPrefsBytes);
  if (!in) {
    ReportReadError(f);
    WritePreferences();
    return;
  }
  // A value the program cannot use takes its start-up value (the one held now), and
  // the file is reported once and written again with sound values.
  const PrefsValues start = PrefsInMemory();
  const PrefsRead r = ParsePrefs(*in, start);
  in->Close();
  PrefVersion = r.values.version;
  Longueur = r.values.length;
  if (r.lengthRead) Scale = Longueur / 500.0;
  Unit = r.values.unit;
  SabirBasic::Langage = r.values.langage;
  Orientation = r.values.orientation;
  SparkleModule::CheckAtStart = r.values.checkAtStart;
  AutoLangModule::Automatic = r.values.automatic;
  if (r.automaticRead && r.values.automatic) {
    const int32_t automatic = platform::ToInt32(platform::Val(AutoLangModule::kAutoLangage()));
    SabirBasic::Langage = automatic == 0 || automatic == 1 ? automatic : start.langage;
  }
  if (!r.complete || r.damaged) {
    ReportReadError(f);
    WritePreferences();
    return;
  }
  prefsOnFile_ = PrefsInMemory();
}

bool App::WritePreferences() {
  const platform::FolderItem f(PrefFile);
  const PrefsValues mine = PrefsInMemory();
  bool ok = false;
  {
    // Another copy of the program may write the file too: from the look at the file to
    // the end of the write, no other writer comes between, and this copy's changes go
    // onto the file as it is, so that neither copy undoes what the other one changed.
    // A file that is missing or damaged, or a copy that has not yet read a sound one,
    // is written whole. No message is shown while the lock is held.
    const platform::ScopedUpdateLock lock(f);
    PrefsValues toWrite = mine;
    if (prefsOnFile_) {
      if (const std::optional<PrefsValues> onDisk = SoundPrefsOnDisk(PrefFile, mine))
        toWrite = Merged(mine, *prefsOnFile_, *onDisk, langageChosen_);
    }
    ok = WritePrefsLines(f, toWrite);
  }
  if (!ok) {
    // A failure always ends in a message, even when the system gave no reason. The
    // changes stay this copy's own: the next write tries them again.
    if (f.LastErrorCode() == platform::kFileOk) f.SetLastErrorCode(platform::kFileIOError);
    CheckFileError(f);
    return false;
  }
  // What this copy holds, not what it wrote: a value another copy changed, which this
  // copy still holds as it was, is no change of this copy's.
  prefsOnFile_ = mine;
  langageChosen_ = false;
  return true;
}

bool App::CheckFileError(const platform::FolderItem& f) {
  const int code = f.LastErrorCode();
  if (code == platform::kFileOk) return true;
  QString reason;
  switch (code) {
    case platform::kFileDestNotExist: reason = SabirBasic::StrDestDoesNotExistError; break;
    case platform::kFileNotFound: reason = SabirBasic::StrFileNotFound; break;
    case platform::kFileAccessDenied:
      reason = SabirBasic::StrAccessDenied + PrefsFolder.AbsolutePath();
      break;
    case platform::kFileOutOfMemory: reason = SabirBasic::StrNotEnoughMemory; break;
    case platform::kFileInUse: reason = SabirBasic::StrFileInUse; break;
    case platform::kFileInvalidName: reason = SabirBasic::StrInvalidName; break;
    case platform::kFileWriteLost: reason = SabirBasic::StrPrefsNotSaved; break;
    case -5000: reason = SabirBasic::StrAccessDenied; break;
    default: reason = SabirBasic::UnKnownError + " (" + QString::number(code) + ")."; break;
  }
  platform::MsgBox(f.DisplayName() + ": " + reason + SystemCause(code, f.LastSystemError()),
                   platform::kMsgCaution, SabirBasic::Warning + " !");
  return false;
}

bool App::_AidePreferences_Action() {
  PrefsDlg* dlg = PrefsDlg::Get();
  dlg->Ok = false;
  dlg->Longueur = Longueur;
  dlg->Unit = Unit;
  dlg->Orientation = Orientation;
  // The language and whether it follows the system are one choice: the dialog's pop-up
  // applies it at once, and Cancel puts both back as they were.
  const int32_t formerLangage = SabirBasic::Langage;
  const bool formerAutomatic = AutoLangModule::Automatic;
  dlg->LangagePicked = false;
  dlg->CBUpdAtStart->setChecked(SparkleModule::CheckAtStart);
  dlg->ShowModal();
  if (dlg->Ok) {
    if (dlg->LangagePicked) langageChosen_ = true;
    Longueur = dlg->Longueur;
    Scale = Longueur / 500.0;
    Unit = dlg->Unit;
    SparkleModule::CheckAtStart = dlg->CBUpdAtStart->isChecked();
    Orientation = dlg->Orientation;
    // The page follows the orientation just chosen; the offsets stay as they were.
    if (PrinterExist && PtrSp) {
      AppSvc::OrientPageSetup(*PtrSp, Orientation);
      AppSvc::TakeOrientedPage(*this, AppSvc::ReadPageSetupFor(*PtrSp, Orientation));
    } else {
      AppSvc::TakeFallbackPage(*this);
    }
    WritePreferences();
    AppSvc::TakePixelsPerMM(*this);
  } else {
    SabirBasic::Langage = formerLangage;
    AutoLangModule::Automatic = formerAutomatic;
    SabirBasic::SetLangage();
  }
  return false;
}
