// The help: the PDF document of the current language from the resources folder, opened
// with the desktop's viewer, or else the web copy; failing both, the web copy's address.
// A document that is there but that nothing opens is named by its full path.
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "app/App.h"
#include "app/Startup.h"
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
  const bool found = !doc.IsNull() && doc.Exists() && !doc.IsFolder();
  if (found && platform::OpenDocument(doc.AbsolutePath())) return;
  // A document that is there but that nothing opens is no missing file: the message
  // says which of the two it is, and the web copy is tried in both cases. Such a
  // document is still on this machine: its full path, on a line of its own (nothing
  // glued to it), lets the user open it with a program of their own.
  const QString why = found ? SabirBasic::StrNoPdfViewer + name + "." + "\n" +
                                  SabirBasic::StrHelpFileIsHere + "\n" + doc.AbsolutePath()
                            : SabirBasic::UnableToOpenFile + name + ".";
  platform::MsgBox(why + "\n" + SabirBasic::LookFileOnTheWeb);
  if (platform::OpenUrl(SabirBasic::URLHelpFileName)) return;
  // Nothing opened the web copy either (no browser): the user gets its address, to
  // open it elsewhere.
  platform::MsgBox(SabirBasic::StrWebCopyNotOpened + "\n" + SabirBasic::URLHelpFileName);
}

bool App::_AideHelp_Action() {
  DoHelp();
  return true;
}

namespace {

// F1 runs the help command from whichever window has the keyboard, modal dialogs
// included, where the main window's menu shortcuts do not reach.
class HelpKey : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    // The help's own message box answers F1 with nothing, rather than a second help.
    if (busy_) return true;
    busy_ = true;
    App::Get()->MenuBar()->Dispatch(QStringLiteral("AideHelp"));
    busy_ = false;
    return true;
  }

 private:
  bool busy_ = false;
};

}  // namespace

void InstallHelpKey() {
  static QPointer<HelpKey> filter;
  if (filter || !QCoreApplication::instance()) return;
  filter = new HelpKey(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}
