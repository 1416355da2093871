// The menu bar: its structure, the global accessors, the handlers by item name, the
// Edit commands on the focused text field and the quit question.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/MenuAccessors.h"
#include "phasespace/MW.h"
#include "platform/MsgBox.h"
#include "platform/Seams.h"
#include "texts/SabirBasic.h"

using platform::MenuItem;
using Kind = MenuItem::Kind;
using IK = MainMenuBar::ItemKind;

namespace {

// Fresh runs both before and after each test, so no test sees a window, application object or menu
// bar left by another test, including tests in other files of the same binary.
class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { Fresh(); }
  static void Fresh() {
    delete MW::Existing();   // a window made later shows the fresh bar
    App::ResetForTests();
    MainMenuBar::ResetForTests();
  }
};

// One expected child row; itemKind is what MainMenuBar::KindOf returns for the row's name, and the
// caption is compared exactly as stored, ampersand mnemonic included.
struct Expected {
  const char* name;
  Kind kind;
  const char* caption;
  const char* shortcut;
  IK itemKind;
};

// Checks that the parent has exactly as many children as rows and that child i matches row i, so
// order counts; each child must also be in its freshly built state: visible, unchecked and with an
// empty tag. An ASSERT failing here leaves only this helper, and the calling test goes on.
void ExpectChildren(MenuItem* parent, const std::vector<Expected>& rows) {
  ASSERT_NE(parent, nullptr);
  // The parent's name is streamed so that a count mismatch says which menu was wrong.
  ASSERT_EQ(parent->Count(), int(rows.size())) << parent->Name().toStdString();
  for (int i = 0; i < int(rows.size()); ++i) {
    MenuItem* it = parent->Item(i);
    const Expected& e = rows[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(it->Name(), QString::fromUtf8(e.name));
    EXPECT_EQ(it->GetKind(), e.kind);
    EXPECT_EQ(it->Text(), QString::fromUtf8(e.caption));
    EXPECT_EQ(it->Shortcut(), QString::fromUtf8(e.shortcut));
    // KindOf takes only the name, so the category comes from the name alone and not from the item
    // object.
    EXPECT_EQ(MainMenuBar::KindOf(it->Name()), e.itemKind);
    EXPECT_TRUE(it->Visible());
    EXPECT_FALSE(it->Checked());
    EXPECT_FALSE(it->Tag().isValid());
  }
}

}  // namespace

TEST_F(MenuBarTest, BarHasTheThreeMenusWithEveryItemInOrder) {
  MainMenuBar* bar = MainMenuBar::Get();
  ExpectChildren(bar, {{"FichierMenu", Kind::Menu, "&Fichier", "", IK::Menu},
                       {"EditMenu", Kind::Menu, "Édition", "", IK::Menu},
                       {"AideMenu", Kind::Menu, "Aide", "", IK::Menu}});
  ExpectChildren(bar->Item(0), {{"MenuOpenRecent", Kind::Menu, "Open recents", "", IK::Menu},
                                {"MenuSavePict", Kind::Item, "Save Picture", "Ctrl+S", IK::Ordinary},
                                {"FilePrtOptions", Kind::Item, "Mise en page...", "", IK::Ordinary},
                                {"MenuPrint", Kind::Item, "Print", "Ctrl+P", IK::Ordinary},
                                {"FileQuit", Kind::Item, "Quitter", "Ctrl+Q", IK::Quit}});
  // The recent-files submenu has 17 children: SubMenu0 to SubMenu14 with captions M0 to M14 (for i
  // = 3, "SubMenu3" and "M3"), then a separator and the delete item.
  std::vector<Expected> recents;
  std::vector<std::string> keep;   // storage for the generated names and captions
  keep.reserve(30);
  for (int i = 0; i < 15; ++i) {
    keep.push_back("SubMenu" + std::to_string(i));
    keep.push_back("M" + std::to_string(i));
  }
  // The c_str pointers are taken only after keep is full, so no later push_back can move the
  // strings under them; keep must outlive the call at 173 that reads them.
  for (int i = 0; i < 15; ++i)
    recents.push_back({keep[2 * i].c_str(), Kind::Item, keep[2 * i + 1].c_str(), "", IK::Ordinary});
  recents.push_back({"UntitledSeparator", Kind::Separator, "-", "", IK::Separator});
  recents.push_back({"MenuSuppress", Kind::Item, "Delete recents", "", IK::Ordinary});
  ExpectChildren(bar->Item(0)->Item(0), recents);
  ExpectChildren(bar->Item(1), {{"EditUndo", Kind::Item, "Annuler", "Ctrl+Z", IK::Ordinary},
                                {"UntitledMenu1", Kind::Separator, "-", "", IK::Separator},
                                {"EditCut", Kind::Item, "Couper", "Ctrl+X", IK::Ordinary},
                                {"EditCopy", Kind::Item, "&Copier", "Ctrl+C", IK::Ordinary},
                                {"EditPaste", Kind::Item, "Coller", "Ctrl+V", IK::Ordinary},
                                {"EditEffacer", Kind::Item, "Effacer", "", IK::Ordinary},
                                {"UntitledMenu0", Kind::Separator, "-", "", IK::Separator},
                                {"EditSelectAll", Kind::Item, "Tout Sélectionner", "Ctrl+A", IK::Ordinary},
                                {"MenuRedraw", Kind::Item, "Draw again", "Ctrl+G", IK::Ordinary},
                                {"MenuBackOriginal", Kind::Item, "Untitled", "Ctrl+W", IK::Ordinary}});
  ExpectChildren(bar->Item(2), {{"AideHelp", Kind::Item, "Aide de Mervalunt...", "", IK::Ordinary},
                                {"AidePreferences", Kind::Item, "Préférences...", "", IK::Preferences},
                                {"AideApropos", Kind::Item, "À propos...", "", IK::AppMenu},
                                {"MenuCheckUpdate", Kind::Item, "Check Update", "", IK::AppMenu}});
  // Only the quit command is left to the system; the others stay in the Help menu.
  EXPECT_EQ(bar->Find("FileQuit")->Action()->menuRole(), QAction::QuitRole);
  EXPECT_EQ(bar->Find("AidePreferences")->Action()->menuRole(), QAction::NoRole);
  EXPECT_EQ(bar->Find("AideApropos")->Action()->menuRole(), QAction::NoRole);
}

// Repeated Get calls return the same pointer, and the application object hands out that same bar.
TEST_F(MenuBarTest, OneBarSharedByTheApplication) {
  MainMenuBar* bar = MainMenuBar::Get();
  EXPECT_EQ(MainMenuBar::Get(), bar);
  EXPECT_EQ(App::Get()->MenuBar(), bar);
}

TEST_F(MenuBarTest, EveryAccessorFindsItsOwnItemAtAnyDepthOnEveryCall) {
  struct Acc {
    MenuItem* (*fn)();
    const char* name;
    int depth;   // 1: a menu of the bar, 2: an item of a menu, 3: an item of the submenu
  };
  const Acc accs[] = {
      {FichierMenu, "FichierMenu", 1}, {MenuOpenRecent, "MenuOpenRecent", 2},
      {SubMenu0, "SubMenu0", 3},       {SubMenu1, "SubMenu1", 3},
      {SubMenu2, "SubMenu2", 3},       {SubMenu3, "SubMenu3", 3},
      {SubMenu4, "SubMenu4", 3},       {SubMenu5, "SubMenu5", 3},
      {SubMenu6, "SubMenu6", 3},       {SubMenu7, "SubMenu7", 3},
      {SubMenu8, "SubMenu8", 3},       {SubMenu9, "SubMenu9", 3},
      {SubMenu10, "SubMenu10", 3},     {SubMenu11, "SubMenu11", 3},
      {SubMenu12, "SubMenu12", 3},     {SubMenu13, "SubMenu13", 3},
      {SubMenu14, "SubMenu14", 3},     {UntitledSeparator, "UntitledSeparator", 3},
      {MenuSuppress, "MenuSuppress", 3}, {MenuSavePict, "MenuSavePict", 2},
      {FilePrtOptions, "FilePrtOptions", 2}, {MenuPrint, "MenuPrint", 2},
      {EditMenu, "EditMenu", 1},       {MenuRedraw, "MenuRedraw", 2},
      {MenuBackOriginal, "MenuBackOriginal", 2}, {AideMenu, "AideMenu", 1},
      {AideHelp, "AideHelp", 2},       {AidePreferences, "AidePreferences", 2},
      {AideApropos, "AideApropos", 2}, {MenuCheckUpdate, "MenuCheckUpdate", 2},
  };
  // 3 menus, 10 items of a menu and 17 items of the submenu make 30; the count guard catches a row
  // that is added or dropped.
  ASSERT_EQ(std::size(accs), 30u);
  for (const Acc& a : accs) {
    SCOPED_TRACE(a.name);
    MenuItem* it = a.fn();
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->Name(), QString::fromLatin1(a.name));
    int depth = 0;
    // Depth counts the steps up through ParentItem until the bar is reached: SubMenu0 goes to
    // MenuOpenRecent, then to FichierMenu, then to the bar, giving 3.
    for (MenuItem* p = it; p && p != MainMenuBar::Get(); p = p->ParentItem()) ++depth;
    EXPECT_EQ(depth, a.depth);
  }
  // accs[2] to accs[16] hold SubMenu0 to SubMenu14 in order, so the indexed accessor must return
  // the same item as the named one; index 15 is past the end and gives null.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(SubMenu(i), accs[2 + i].fn());
  EXPECT_EQ(SubMenu(15), nullptr);
  EXPECT_EQ(MainMenuBar::KindOf(AidePreferences()->Name()), IK::Preferences);

  // Nothing is cached: after a new bar is built, the next call finds the new item.
  ASSERT_NE(SubMenu14(), nullptr);
  // Both the application and the bar are rebuilt here, so a cached pointer would still point into
  // the old bar and fail the check at 243.
  App::ResetForTests();
  MainMenuBar::ResetForTests();
  MenuItem* after = SubMenu14();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after, MainMenuBar::Get()->Find("SubMenu14"));
}

// The window's own accessors and the global ones must reach one shared item, so a change made
// through either is seen by both.
TEST_F(MenuBarTest, HidingThroughAGlobalAccessorHidesItForTheMainWindow) {
  MW* mw = MW::Get();
  ASSERT_NE(mw, nullptr);
  EXPECT_EQ(mw->MenuPrint(), MenuPrint());
  EXPECT_EQ(mw->SubMenu14(), SubMenu14());
  MenuPrint()->SetVisible(false);
  SubMenu14()->SetVisible(false);
  EXPECT_FALSE(mw->MenuPrint()->Visible());
  // Hiding the item must also hide its QAction, which is what a real menu draws.
  EXPECT_FALSE(mw->MenuPrint()->Action()->isVisible());
  EXPECT_FALSE(mw->SubMenu14()->Visible());
  // The window's own menu bar shows the same actions.
  QMenuBar* shown = mw->menuBar();
  ASSERT_NE(shown, nullptr);
  bool fileMenuShown = false;
  // The File menu counts as shown either when its action is in the window's bar or when an action
  // there carries the File menu's QMenu.
  for (QAction* a : shown->actions())
    if (a == FichierMenu()->Action() || (a->menu() && a->menu() == FichierMenu()->Menu())) fileMenuShown = true;
  EXPECT_TRUE(fileMenuShown);
  MenuPrint()->SetVisible(true);
  EXPECT_TRUE(mw->MenuPrint()->Visible());
}

// Registration must not depend on the items existing: MenuShowHideTools and MenuParams get
// handlers although the bar has no item by those names, as the checks at 273 and 274 show.
TEST_F(MenuBarTest, TwelveHandlersAreRegisteredInOrderEvenWithoutItems) {
  _ApplicationAddMenuHandlers();
  const QStringList expected = {"AidePreferences", "AideApropos",     "FilePrtOptions", "AideHelp",
                                "MenuShowHideTools", "MenuParams",    "MenuPrint",      "MenuSavePict",
                                "MenuRedraw",      "MenuBackOriginal", "MenuCheckUpdate", "MenuSuppress"};
  EXPECT_EQ(MainMenuBar::Get()->HandlerNames(), expected);
  EXPECT_EQ(MainMenuBar::Get()->Find("MenuShowHideTools"), nullptr);
  EXPECT_EQ(MainMenuBar::Get()->Find("MenuParams"), nullptr);
  // Items with no handler of the program: the Edit items, the menus, the quit item.
  for (const char* n : {"FileQuit", "EditCopy", "FichierMenu", "SubMenu0", "UntitledMenu0"})
    EXPECT_FALSE(MainMenuBar::Get()->HasHandler(n)) << n;
}

// Dispatch by item name reaches the handler, which answers as the command table says.
// Every system service is answered by a seam; no dialog or box is really shown.
TEST_F(MenuBarTest, DispatchingAChosenItemCallsItsHandlerWithItsAnswer) {
  platform::ScopedHooks hooks;
  platform::hooks().showModal = [](QDialog*) { return 0; };
  platform::hooks().pageSetupDialog = [](QPageSetupDialog*) { return 0; };
  platform::hooks().printDialog = [](QPrintDialog*) { return 0; };
  platform::hooks().saveFile = [](const QString&, const QString&, const QString&) { return QString(); };
  platform::hooks().openDocument = [](const QString&) { return true; };
  platform::hooks().openUrl = [](const QString&) { return true; };
  platform::hooks().networkConnected = [] { return false; };
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  _ApplicationAddMenuHandlers();
  MainMenuBar* bar = MainMenuBar::Get();
  // Dispatch returns the handler's own answer: AideApropos and MenuShowHideTools answer false, the
  // others true.
  const std::pair<const char*, bool> answers[] = {
      {"AideApropos", false}, {"MenuShowHideTools", false}, {"MenuRedraw", true},
      {"MenuBackOriginal", true}, {"MenuCheckUpdate", true}, {"MenuSuppress", true},
  };
  for (const auto& [name, answer] : answers) EXPECT_EQ(bar->Dispatch(name), answer) << name;

  // Choosing the item (its action triggered, as by a click) reaches the same handler.
  MW* mw = MW::Get();
  // The flag is cleared first, so the check at 305 can only pass if triggering the action set it.
  mw->OriginalWindowIsOn = false;
  MenuBackOriginal()->Action()->trigger();
  EXPECT_TRUE(mw->OriginalWindowIsOn);

  // A handler bound to an application object that is gone answers "not handled".
  App::ResetForTests();
  // Only the application object is reset here, so bar is still the same object and keeps the
  // handler, which now finds no application.
  EXPECT_FALSE(bar->Dispatch("MenuRedraw"));
}

// The Edit commands work on whichever text field has the focus.
TEST_F(MenuBarTest, EditItemsActOnTheFocusedTextField) {
  MainMenuBar* bar = MainMenuBar::Get();
  QWidget w;
  auto* lay = new QVBoxLayout(&w);
  auto* line = new QLineEdit(&w);
  auto* area = new QTextEdit(&w);
  lay->addWidget(line);
  lay->addWidget(area);
  w.show();
  w.activateWindow();
  // Focus only lands on a widget of an active window; the wait allows up to 120000 ms for the
  // window system.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 120000));
  auto run = [bar](const char* name) { bar->Find(name)->Action()->trigger(); };

  line->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), line);
  line->setText("phase plane");
  run("EditSelectAll");
  EXPECT_EQ(line->selectedText(), "phase plane");
  run("EditCopy");
  EXPECT_EQ(QApplication::clipboard()->text(), "phase plane");
  run("EditEffacer");
  EXPECT_EQ(line->text(), "");
  run("EditPaste");
  EXPECT_EQ(line->text(), "phase plane");
  // The selection covers the first six characters, "phase " with its trailing blank, so the cut
  // leaves "plane" and puts "phase " on the clipboard.
  line->setSelection(0, 6);
  run("EditCut");
  EXPECT_EQ(line->text(), "plane");
  // Undo restores the field's text but not the clipboard, which still holds "phase " for the paste
  // at 349.
  run("EditUndo");
  EXPECT_EQ(line->text(), "phase plane");

  area->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), area);
  area->setPlainText("x'' = -sin(x)");
  run("EditSelectAll");
  // Effacer removes the selection without copying it, so the clipboard still holds what the cut
  // took.
  run("EditEffacer");
  EXPECT_EQ(area->toPlainText(), "");
  run("EditPaste");
  EXPECT_EQ(area->toPlainText(), "phase ");   // what the cut above took
  EXPECT_EQ(line->text(), "phase plane");   // the other field is untouched
}

// The quit command asks the quit question (each answer is checked with the start-up
// tests) and stays when it is cancelled.
TEST_F(MenuBarTest, QuitCommandStaysWhenTheQuitQuestionIsCancelled) {
  // The language is set first, so the quit question is built from one known set of texts.
  SabirBasic::Langage = 0;
  SabirBasic::SetLangage();
  platform::MsgBoxRecorder boxes;
  // A single queued Cancel answers the only box the quit question shows.
  boxes.Queue(platform::kMsgCancel);
  // With unsaved changes flagged, quitting must ask the question before it goes on.
  App::Get()->SomeThingHasChanged = true;
  // false means the program stays open; the check at 365 shows that Cancel also leaves the
  // unsaved-changes flag as it was.
  EXPECT_FALSE(RequestQuit());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].code, platform::kMsgYesNoCancel);
  EXPECT_TRUE(App::Get()->SomeThingHasChanged);
}
