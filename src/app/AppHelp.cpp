// The help: the PDF document of the current language from the resources folder, opened
// with the desktop's viewer, or else the web copy.
#include "app/App.h"
#include "platform/FileRef.h"
#include "platform/MsgBox.h"
#include "platform/Resources.h"
#include "platform/Seams.h"
#include "texts/SabirBasic.h"

void App::DoHelp() {
  const QString name = SabirBasic::HelpFileName;
  const QString folder = platform::ResourcesFolder();
  const platform::FolderItem doc =
      folder.isEmpty() ? platform::FolderItem()
                       : platform::FolderItem(folder + QStringLiteral("/Documentation Mac/") + name);
  const bool opened = !doc.IsNull() && doc.Exists() && !doc.IsFolder() &&
                      platform::OpenDocument(doc.AbsolutePath());
  if (opened) return;
  platform::MsgBox(SabirBasic::UnableToOpenFile + name + "." + "\n" + SabirBasic::LookFileOnTheWeb);
  platform::OpenUrl(SabirBasic::URLHelpFileName);
}

bool App::_AideHelp_Action() {
  DoHelp();
  return true;
}
