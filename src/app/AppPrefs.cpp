// The preferences file (thirteen lines of labels and values, read once at start-up and
// rewritten whenever a value changes), the one place where file errors become
// messages, and the preferences command.
#include <QCheckBox>
#include <QPrinter>

#include "app/App.h"
#include "app/AppSvcPage.h"
#include "numfields/PrefsDlg.h"
#include "platform/FileRef.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "texts/AutoLangModule.h"
#include "texts/SabirBasic.h"
#include "update/SparkleModule.h"

namespace {

// Every write produces all thirteen lines, so the file it leaves is of this version,
// whatever version the file that was read said.
constexpr int32_t kWrittenPrefsVersion = 2;

int32_t IntegerLine(const QString& line) { return platform::ToInt32(platform::Val(line)); }

void ReportReadError(const platform::FolderItem& f) {
  platform::MsgBox(f.DisplayName() + ". " + SabirBasic::ReadFileError, platform::kMsgCaution,
                   SabirBasic::Warning + " !");
}

}  // namespace

void App::ReadPreferences() {
  const platform::FolderItem f(PrefFile);
  if (!f.Exists() || !CheckFileError(f)) {
    WritePreferences();
    return;
  }
  std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(f);
  if (!in) {
    ReportReadError(f);
    WritePreferences();
    return;
  }
  // A file that ends before its last expected line is damaged: what was read stays, the
  // rest keeps its start-up value, and the file is written again whole.
  bool complete = true;
  auto next = [&](QString* line) {
    if (!complete || in->EndOfFile()) {
      complete = false;
      return false;
    }
    const QString text = in->ReadLine();
    if (line) *line = text;
    return true;
  };
  QString line;
  if (next(nullptr) && next(&line)) PrefVersion = IntegerLine(line);
  if (next(nullptr) && next(&line)) {
    Longueur = platform::Val(line);
    Scale = Longueur / 500.0;
  }
  if (next(nullptr) && next(&line)) Unit = IntegerLine(line);
  if (next(nullptr) && next(&line)) SabirBasic::Langage = IntegerLine(line);
  if (next(nullptr) && next(&line)) Orientation = IntegerLine(line);
  if (complete && PrefVersion > 1) {
    // Lines 11 and 12 belong to the update module, line 13 to the language choice.
    if (in->EndOfFile()) {
      complete = false;
    } else {
      SparkleModule::ReadCheckStartPrefs(*in);
      if (next(&line)) {
        if (platform::Val(line) == 1.0) {
          AutoLangModule::Automatic = true;
          SabirBasic::Langage = IntegerLine(AutoLangModule::kAutoLangage());
        } else {
          AutoLangModule::Automatic = false;
        }
      }
    }
  }
  in->Close();
  if (!complete) {
    ReportReadError(f);
    WritePreferences();
  }
}

bool App::WritePreferences() {
  const platform::FolderItem f(PrefFile);
  std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(f);
  bool ok = out != nullptr;
  if (ok) {
    ok = out->WriteLine(QStringLiteral("PrefsVersion")) &&
         out->WriteLine(QString::number(kWrittenPrefsVersion)) &&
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
    // Nothing replaces the old file unless every line went out and the commit succeeds.
    ok = out->Close() && ok;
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
    case -5000: reason = SabirBasic::StrAccessDenied; break;
    default: reason = SabirBasic::UnKnownError + " (" + QString::number(code) + ")."; break;
  }
  platform::MsgBox(f.DisplayName() + ": " + reason, platform::kMsgCaution, SabirBasic::Warning + " !");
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
