#include "app/MainMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <vector>

#include "app/App.h"
#include "app/Startup.h"
#include "phasespace/MW.h"
#include "platform/Guard.h"

namespace {

using K = MainMenuBar::ItemKind;

// The bar in build order. Each item's parent is looked up by name in the bar when the
// item is appended, so the order of this table is the order of the menus.
const std::vector<MainMenuBar::Row> kRows = {
    {"FichierMenu", "", K::Menu, "&Fichier", ""},
    {"MenuOpenRecent", "FichierMenu", K::Menu, "Open recents", ""},
    {"SubMenu0", "MenuOpenRecent", K::Ordinary, "M0", ""},
    {"SubMenu1", "MenuOpenRecent", K::Ordinary, "M1", ""},
    {"SubMenu2", "MenuOpenRecent", K::Ordinary, "M2", ""},
    {"SubMenu3", "MenuOpenRecent", K::Ordinary, "M3", ""},
    {"SubMenu4", "MenuOpenRecent", K::Ordinary, "M4", ""},
    {"SubMenu5", "MenuOpenRecent", K::Ordinary, "M5", ""},
    {"SubMenu6", "MenuOpenRecent", K::Ordinary, "M6", ""},
    {"SubMenu7", "MenuOpenRecent", K::Ordinary, "M7", ""},
    {"SubMenu8", "MenuOpenRecent", K::Ordinary, "M8", ""},
    {"SubMenu9", "MenuOpenRecent", K::Ordinary, "M9", ""},
    {"SubMenu10", "MenuOpenRecent", K::Ordinary, "M10", ""},
    {"SubMenu11", "MenuOpenRecent", K::Ordinary, "M11", ""},
    {"SubMenu12", "MenuOpenRecent", K::Ordinary, "M12", ""},
    {"SubMenu13", "MenuOpenRecent", K::Ordinary, "M13", ""},
    {"SubMenu14", "MenuOpenRecent", K::Ordinary, "M14", ""},
    {"UntitledSeparator", "MenuOpenRecent", K::Separator, "-", ""},
    {"MenuSuppress", "MenuOpenRecent", K::Ordinary, "Delete recents", ""},
    {"MenuSavePict", "FichierMenu", K::Ordinary, "Save Picture", "Cmd+S"},
    {"FilePrtOptions", "FichierMenu", K::Ordinary, "Mise en page...", ""},
    {"MenuPrint", "FichierMenu", K::Ordinary, "Print", "Cmd+P"},
    {"FileQuit", "FichierMenu", K::Quit, "Quitter", "Cmd+Q"},

    {"EditMenu", "", K::Menu, "Édition", ""},
    {"EditUndo", "EditMenu", K::Ordinary, "Annuler", "Cmd+Z"},
    {"UntitledMenu1", "EditMenu", K::Separator, "-", ""},
    {"EditCut", "EditMenu", K::Ordinary, "Couper", "Cmd+X"},
    {"EditCopy", "EditMenu", K::Ordinary, "&Copier", "Cmd+C"},
    {"EditPaste", "EditMenu", K::Ordinary, "Coller", "Cmd+V"},
    {"EditEffacer", "EditMenu", K::Ordinary, "Effacer", ""},
    {"UntitledMenu0", "EditMenu", K::Separator, "-", ""},
    {"EditSelectAll", "EditMenu", K::Ordinary, "Tout Sélectionner", "Cmd+A"},
    {"MenuRedraw", "EditMenu", K::Ordinary, "Draw again", "Cmd+G"},
    {"MenuBackOriginal", "EditMenu", K::Ordinary, "Untitled", "Cmd+W"},

    {"AideMenu", "", K::Menu, "Aide", ""},
    {"AideHelp", "AideMenu", K::Ordinary, "Aide de Mervalunt...", ""},
    {"AidePreferences", "AideMenu", K::Preferences, "Préférences...", ""},
    {"AideApropos", "AideMenu", K::AppMenu, "À propos...", ""},
    {"MenuCheckUpdate", "AideMenu", K::AppMenu, "Check Update", ""},
};

QPointer<MainMenuBar>& instance() {
  static QPointer<MainMenuBar> bar;
  return bar;
}

}  // namespace

MainMenuBar::ItemKind MainMenuBar::KindOf(const QString& name) {
  for (const Row& r : kRows)
    if (name == QLatin1String(r.name)) return r.kind;
  return ItemKind::Ordinary;
}

MainMenuBar::MainMenuBar() : platform::MenuBar(QStringLiteral("MainMenuBar")) {}
MainMenuBar::~MainMenuBar() = default;

MainMenuBar* MainMenuBar::Get() {
  if (!instance()) {
    auto* bar = new MainMenuBar();
    bar->Constructor();
    instance() = bar;
  }
  return instance();
}

void MainMenuBar::ResetForTests() {
  delete instance().data();
  instance() = nullptr;
}

void MainMenuBar::Constructor() {
  Untitled0();
  Untitled1();
  Untitled2();
}

void MainMenuBar::Untitled0() {
  BuildRows("FichierMenu");
  WireQuitItem();
}

// The Edit items have no handler of the program: the menu model gives them the
// standard commands on the focused text field.
void MainMenuBar::Untitled1() { BuildRows("EditMenu"); }

void MainMenuBar::Untitled2() { BuildRows("AideMenu"); }

// Appends the rows of one menu (the menu itself and everything below it).
void MainMenuBar::BuildRows(const char* menuName) {
  bool inMenu = false;
  for (const Row& r : kRows) {
    if (r.parent[0] == '\0') inMenu = qstrcmp(r.name, menuName) == 0;
    if (!inMenu) continue;
    platform::MenuItem* parent = r.parent[0] == '\0' ? this : Find(QString::fromUtf8(r.parent));
    if (!parent) continue;   // cannot happen: every parent precedes its children
    platform::MenuItem::Kind kind = r.kind == ItemKind::Menu        ? Kind::Menu
                                    : r.kind == ItemKind::Separator ? Kind::Separator
                                                                    : Kind::Item;
    platform::MenuItem* item = parent->Append(kind, QString::fromUtf8(r.name), QString::fromUtf8(r.caption),
                                              QString::fromUtf8(r.shortcut));
    if (QAction* a = item->Action()) {
      // Everything stays where it is declared; only the quit command is the system's.
      a->setMenuRole(r.kind == ItemKind::Quit ? QAction::QuitRole : QAction::NoRole);
    }
  }
}

void MainMenuBar::WireQuitItem() {
  platform::MenuItem* item = Find(QStringLiteral("FileQuit"));
  if (!item || !item->Action()) return;
  connect(item->Action(), &QAction::triggered, this, platform::Guarded([] { RequestQuit(); }));
}

bool RequestQuit() {
  // During a run the run stops first; the question comes once it has ended.
  if (MW* mw = MW::Existing(); mw && mw->Busy()) {
    mw->StopRun(true);
    return false;
  }
  if (App::Get()->Event_CancelClose()) return false;
  QuitConfirmed() = true;
  QApplication::quit();
  return true;
}

void _ApplicationAddMenuHandlers() {
  // Each delegate is bound to the application object that exists now; it answers
  // "not handled" should that object be gone.
  QPointer<App> app = App::Get();
  platform::MenuBar* bar = app->MenuBar();
  struct Reg {
    const char* name;
    bool (App::*handler)();
  };
  static const Reg kRegs[] = {
      {"AidePreferences", &App::_AidePreferences_Action},
      {"AideApropos", &App::_AideApropos_Action},
      {"FilePrtOptions", &App::_FilePrtOptions_Action},
      {"AideHelp", &App::_AideHelp_Action},
      {"MenuShowHideTools", &App::_MenuShowHideTools_Action},
      {"MenuParams", &App::_MenuParams_Action},
      {"MenuPrint", &App::_MenuPrint_Action},
      {"MenuSavePict", &App::_MenuSavePict_Action},
      {"MenuRedraw", &App::_MenuRedraw_Action},
      {"MenuBackOriginal", &App::_MenuBackOriginal_Action},
      {"MenuCheckUpdate", &App::_MenuCheckUpdate_Action},
      {"MenuSuppress", &App::_MenuSuppress_Action},
  };
  for (const Reg& r : kRegs) {
    auto handler = r.handler;
    bar->RegisterHandler(QString::fromLatin1(r.name), [app, handler]() -> bool {
      return app ? ((*app).*handler)() : false;
    });
  }
}
