// The preferences file (thirteen lines of labels and values, read once at start-up and
// rewritten whenever a value changes), the one place where file errors become
// messages, and the preferences command.
#include <QCheckBox>
#include <QPrinter>
#include <cerrno>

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

}  // namespace

void App::ReadPreferences() {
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
  const int32_t startVersion = PrefVersion, startUnit = Unit, startOrientation = Orientation;
  const int32_t startLangage = SabirBasic::Langage;
  const double startLength = Longueur;
  bool damaged = false;
  // A file that ends before its last expected line, or holds an overlong line, is
  // damaged from there on: what was read stays, the rest keeps its start-up value.
  bool complete = true;
  auto next = [&](QString* line) {
    if (!complete || in->EndOfFile()) {
      complete = false;
      return false;
    }
    const QString text = in->ReadLine();
    if (text.size() > kMaxLineChars) {
      complete = false;
      return false;
    }
    if (line) *line = text;
    return true;
  };
  QString line;
  if (next(nullptr) && next(&line)) PrefVersion = CheckedInteger(line, 1, 2, startVersion, &damaged);
  if (next(nullptr) && next(&line)) {
    const double length = platform::Val(line);
    if (length >= kMinLength && length <= kMaxLength) {
      Longueur = length;
    } else {
      Longueur = startLength;
      damaged = true;
    }
    Scale = Longueur / 500.0;
  }
  if (next(nullptr) && next(&line)) Unit = CheckedInteger(line, 0, 1, startUnit, &damaged);
  if (next(nullptr) && next(&line)) SabirBasic::Langage = CheckedInteger(line, 0, 1, startLangage, &damaged);
  if (next(nullptr) && next(&line)) Orientation = CheckedInteger(line, 1, 2, startOrientation, &damaged);
  if (complete && PrefVersion > 1) {
    // Lines 11 and 12 belong to the update module, line 13 to the language choice.
    if (in->EndOfFile()) {
      complete = false;
    } else {
      SparkleModule::ReadCheckStartPrefs(*in);
      if (next(&line)) {
        if (platform::Val(line) == 1.0) {
          AutoLangModule::Automatic = true;
          const int32_t automatic = platform::ToInt32(platform::Val(AutoLangModule::kAutoLangage()));
          SabirBasic::Langage = automatic == 0 || automatic == 1 ? automatic : startLangage;
        } else {
          AutoLangModule::Automatic = false;
        }
      }
    }
  }
  in->Close();
  if (!complete || damaged) {
    ReportReadError(f);
    WritePreferences();
  }
}

bool App::WritePreferences() {
  const platform::FolderItem f(PrefFile);
  // The lines go out as one whole-file write: on a full disk or any other failure the
  // former file stays as it was.
  std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(f);
  bool ok = out != nullptr;
  if (ok) {
    ok = out->WriteLine(QStringLiteral("PrefsVersion")) &&
         out->WriteLine(QString::number(PrefVersion)) &&
         out->WriteLine(QStringLiteral("Ref Length")) &&
         out->WriteLine(platform::Format(Longueur, QStringLiteral("###.00000"))) &&
         out->WriteLine(QStringLiteral("Units")) && out->WriteLine(QString::number(Unit)) &&
         out->WriteLine(QStringLiteral("Langage")) &&
         out->WriteLine(QString::number(SabirBasic::Langage)) &&
         out->WriteLine(QStringLiteral("Orientation")) &&
         out->WriteLine(QString::number(Orientation));
    if (ok) {
      SparkleModule::WriteCheckStartPrefs(*out);
      ok = out->WriteLine(AutoLangModule::Automatic ? QStringLiteral("1") : QStringLiteral("0"));
    }
    ok = ok && out->Close();
  }
  if (!ok) {
    // A failure always ends in a message, even when the system gave no reason.
    if (f.LastErrorCode() == platform::kFileOk) f.SetLastErrorCode(platform::kFileIOError);
    CheckFileError(f);
    return false;
  }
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
  const int32_t formerLangage = SabirBasic::Langage;
  dlg->CBUpdAtStart->setChecked(SparkleModule::CheckAtStart);
  // The dialog's language pop-up applies a choice at once; Cancel undoes it below.
  dlg->ShowModal();
  if (dlg->Ok) {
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
    SabirBasic::SetLangage();
  }
  return false;
}
