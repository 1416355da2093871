// The menu model: named items at any depth over QMenuBar / QMenu / QAction,
// captions, shortcuts, visibility, check marks, tags, and dispatch by name.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/Menu.h"
#include "platform/MsgBox.h"
#include "state_wait.h"

using platform::MenuBar;
using platform::MenuItem;
using Kind = platform::MenuItem::Kind;

namespace {

// A bar shaped like the program's own: a File menu with a two-level submenu.
class MenuTest : public ::testing::Test {
 protected:
  // SetUp builds a fresh model before each test: a File menu holding a recent-files submenu of 15
  // numbered items, a separator and a delete item, followed by two items with shortcuts, then a
  // Help menu of three items. The counts and indexes asserted below depend on this exact shape.
  void SetUp() override {
    bar = std::make_unique<MenuBar>(QStringLiteral("MainMenuBar"));
    MenuItem* file = bar->Append(Kind::Menu, QStringLiteral("FichierMenu"), QStringLiteral("&Fichier"));
    MenuItem* recent = file->Append(Kind::Menu, QStringLiteral("MenuOpenRecent"), QStringLiteral("Open recents"));
    // Items are named SubMenu0 through SubMenu14 with captions M0 through M14, so the separator
    // appended next lands at index 15 and the delete item at 16.
    for (int i = 0; i < 15; ++i)
      recent->Append(Kind::Item, QStringLiteral("SubMenu%1").arg(i), QStringLiteral("M%1").arg(i));
    recent->Append(Kind::Separator, QStringLiteral("UntitledSeparator"), QStringLiteral("-"));
    recent->Append(Kind::Item, QStringLiteral("MenuSuppress"), QStringLiteral("Delete recents"));
    // The shortcut is written with "Cmd" here, and the shortcut test expects it read back as
    // "Ctrl+S".
    file->Append(Kind::Item, QStringLiteral("MenuSavePict"), QStringLiteral("Save Picture"), QStringLiteral("Cmd+S"));
    file->Append(Kind::Item, QStringLiteral("FileQuit"), QStringLiteral("Quitter"), QStringLiteral("Cmd+Q"));
    MenuItem* help = bar->Append(Kind::Menu, QStringLiteral("AideMenu"), QStringLiteral("Aide"));
    help->Append(Kind::Item, QStringLiteral("AidePreferences"), QStringLiteral("Préférences..."));
    help->Append(Kind::Item, QStringLiteral("AideApropos"), QStringLiteral("À propos..."));
    help->Append(Kind::Item, QStringLiteral("MenuCheckUpdate"), QStringLiteral("Check Update"));
  }
  // Held by the fixture so each test works on its own bar, destroyed with the fixture after the
  // test.
  std::unique_ptr<MenuBar> bar;
};

// Find searches the whole tree by name and returns the bar itself for the bar's own name. It
// returns null for an unknown name, and from a submenu it looks only beneath that submenu, so
// AideApropos is not found from FichierMenu.
TEST_F(MenuTest, FindsItemsAtAnyDepth) {
  MenuItem* sub14 = bar->Find(QStringLiteral("SubMenu14"));
  ASSERT_NE(sub14, nullptr);
  EXPECT_EQ(sub14->Name(), QStringLiteral("SubMenu14"));
  EXPECT_EQ(sub14->Text(), QStringLiteral("M14"));
  EXPECT_EQ(sub14->ParentItem()->Name(), QStringLiteral("MenuOpenRecent"));
  EXPECT_EQ(sub14->ParentItem()->ParentItem()->Name(), QStringLiteral("FichierMenu"));
  EXPECT_EQ(sub14->Bar(), bar.get());
  EXPECT_EQ(sub14->Action()->objectName(), QStringLiteral("SubMenu14"));
  EXPECT_EQ(bar->Find(QStringLiteral("MainMenuBar")), bar.get());
  EXPECT_EQ(bar->Find(QStringLiteral("NoSuchItem")), nullptr);
  EXPECT_EQ(bar->Find(QStringLiteral("FichierMenu"))->Find(QStringLiteral("AideApropos")), nullptr);

  MenuItem* recent = bar->Find(QStringLiteral("MenuOpenRecent"));
  // 17 = 15 items + 1 separator + 1 delete item. Valid indexes are 0 to 16, so both Item(17) and
  // Item(-1) give null.
  ASSERT_EQ(recent->Count(), 17);
  EXPECT_EQ(recent->Item(15)->GetKind(), Kind::Separator);
  EXPECT_EQ(recent->Item(15)->Text(), QStringLiteral("-"));
  EXPECT_TRUE(recent->Item(15)->Action()->isSeparator());
  EXPECT_EQ(recent->Item(17), nullptr);
  EXPECT_EQ(recent->Item(-1), nullptr);
  // The Qt menus mirror the model, in order.
  const auto actions = recent->Menu()->actions();
  ASSERT_EQ(actions.size(), 17);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("M0"));
  EXPECT_EQ(actions[16]->text(), QStringLiteral("Delete recents"));
  // The File menu's first action is the recent submenu's menuAction: a submenu sits in its
  // parent's QMenu at the position it was appended, ahead of the items added after it.
  EXPECT_EQ(bar->Find(QStringLiteral("FichierMenu"))->Menu()->actions().at(0), recent->Menu()->menuAction());
  // Only menus take children.
  EXPECT_EQ(bar->Find(QStringLiteral("MenuSuppress"))->Append(Kind::Item, QStringLiteral("x")), nullptr);
}

// A caption change reaches the QAction text for an item and the QMenu title for a menu. Hiding a
// menu hides its menuAction in the parent. A tag starts as an invalid QVariant and returns what
// was set.
TEST_F(MenuTest, CaptionsVisibilityTagsAndRoles) {
  MenuItem* save = bar->Find(QStringLiteral("MenuSavePict"));
  save->SetText(QStringLiteral("Enregistrer l'image"));
  EXPECT_EQ(save->Text(), QStringLiteral("Enregistrer l'image"));
  EXPECT_EQ(save->Action()->text(), QStringLiteral("Enregistrer l'image"));
  MenuItem* recent = bar->Find(QStringLiteral("MenuOpenRecent"));
  recent->SetText(QStringLiteral("Fichiers récents"));
  EXPECT_EQ(recent->Menu()->title(), QStringLiteral("Fichiers récents"));

  EXPECT_TRUE(save->Visible());
  save->SetVisible(false);
  EXPECT_FALSE(save->Visible());
  EXPECT_FALSE(save->Action()->isVisible());
  recent->SetVisible(false);
  EXPECT_FALSE(recent->Menu()->menuAction()->isVisible());

  MenuItem* sub0 = bar->Find(QStringLiteral("SubMenu0"));
  EXPECT_FALSE(sub0->Tag().isValid());
  sub0->SetTag(int32_t(4));
  EXPECT_EQ(sub0->Tag().toInt(), 4);

  // Qt can move items with texts like these into the application menu when their role is left to
  // text heuristics. Each of these items must keep NoRole so it stays where the model put it.
  for (const char* n : {"AidePreferences", "AideApropos", "MenuCheckUpdate", "FileQuit"})
    EXPECT_EQ(bar->Find(QString::fromLatin1(n))->Action()->menuRole(), QAction::NoRole) << n;
}

// The cases pin down the translation. "Cmd" becomes Ctrl in any letter case, and the key is
// upper-cased ("cmd+g" gives "Ctrl+G"). "Option" becomes Alt, and a trailing "+" is read as the
// plus key. Empty stays empty, and an unknown key name gives an empty shortcut rather than a
// partial one.
TEST_F(MenuTest, ShortcutsNameTheCommandKeyAsCtrl) {
  MenuItem* save = bar->Find(QStringLiteral("MenuSavePict"));
  EXPECT_EQ(save->Shortcut(), QStringLiteral("Ctrl+S"));
  EXPECT_EQ(save->Action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  const struct { const char* in; const char* out; } cases[] = {
      {"Cmd+W", "Ctrl+W"}, {"Cmd+Shift+S", "Ctrl+Shift+S"}, {"cmd+g", "Ctrl+G"},
      {"Cmd+Option+P", "Ctrl+Alt+P"}, {"Ctrl+Z", "Ctrl+Z"}, {"Cmd++", "Ctrl++"},
      {"", ""}, {"Cmd+NoSuchKey", ""}};
  for (const auto& c : cases) {
    save->SetShortcut(QString::fromLatin1(c.in));
    EXPECT_EQ(save->Shortcut(), QString::fromLatin1(c.out)) << c.in;
  }
}

// Only the program sets the check mark. SetChecked(false) on a plain item leaves it uncheckable,
// while SetChecked(true) makes it checkable and checked. Triggering the action leaves the mark as
// it was, whether checked or not.
TEST_F(MenuTest, CheckMarkIsTheProgramsToSet) {
  MenuItem* sub0 = bar->Find(QStringLiteral("SubMenu0"));
  EXPECT_FALSE(sub0->Checked());
  EXPECT_FALSE(sub0->Action()->isCheckable());
  sub0->SetChecked(false);
  EXPECT_FALSE(sub0->Action()->isCheckable()) << "unchecking makes nothing checkable";
  sub0->SetChecked(true);
  EXPECT_TRUE(sub0->Checked());
  EXPECT_TRUE(sub0->Action()->isChecked());
  // Choosing the item does not toggle its mark.
  sub0->Action()->trigger();
  EXPECT_TRUE(sub0->Checked());
  EXPECT_TRUE(sub0->Action()->isChecked());
  sub0->SetChecked(false);
  sub0->Action()->trigger();
  EXPECT_FALSE(sub0->Action()->isChecked());
}

// Handlers are keyed by name, and a name need not match any item. Registering a name again
// replaces its handler, and HandlerNames still lists that name once. Dispatch returns the
// handler's result, or false when the name has no handler, as FileQuit shows.
TEST_F(MenuTest, HandlersByNameInOrder) {
  int prefs = 0;
  bar->RegisterHandler(QStringLiteral("AidePreferences"), [&] { ++prefs; return false; });
  bar->RegisterHandler(QStringLiteral("MenuParams"), [] { return true; });  // no such item: fine
  bar->RegisterHandler(QStringLiteral("MenuSavePict"), [] { return false; });
  bar->RegisterHandler(QStringLiteral("MenuSavePict"), [] { return true; });  // replaces
  EXPECT_EQ(bar->HandlerNames(),
            (QStringList{"AidePreferences", "MenuParams", "MenuSavePict"}));
  EXPECT_TRUE(bar->HasHandler(QStringLiteral("MenuParams")));
  EXPECT_FALSE(bar->HasHandler(QStringLiteral("FileQuit")));
  EXPECT_FALSE(bar->Dispatch(QStringLiteral("AidePreferences")));
  EXPECT_EQ(prefs, 1);
  EXPECT_TRUE(bar->Dispatch(QStringLiteral("MenuSavePict")));
  EXPECT_TRUE(bar->Dispatch(QStringLiteral("MenuParams")));
  EXPECT_FALSE(bar->Dispatch(QStringLiteral("FileQuit")));
}

// Triggering an item first emits the item's Chosen signal, then the bar's Chosen signal with the
// item's name, and only then runs the handler. SubMenu3 has no slot of its own and no handler, so
// only the bar's signal is recorded.
TEST_F(MenuTest, ChoosingAnItemSignalsAndDispatches) {
  QStringList order;
  bar->RegisterHandler(QStringLiteral("AideApropos"), [&] { order << "handler"; return false; });
  MenuItem* about = bar->Find(QStringLiteral("AideApropos"));
  QObject::connect(about, &MenuItem::Chosen, [&](const QString& n) { order << "item:" + n; });
  QObject::connect(bar.get(), &MenuItem::Chosen, [&](const QString& n) { order << "bar:" + n; });
  about->Action()->trigger();
  EXPECT_EQ(order, (QStringList{"item:AideApropos", "bar:AideApropos", "handler"}));
  order.clear();
  bar->Find(QStringLiteral("SubMenu3"))->Action()->trigger();  // no handler: signal only
  EXPECT_EQ(order, QStringList{"bar:SubMenu3"});
}

// A handler that throws is caught by the dispatch, and the exception's text is shown in a stop
// box. The recorder queues OK as the box's answer, so no unanswered box reaches the failure
// reporter.
TEST_F(MenuTest, AnExceptionInAHandlerBecomesAMessage) {
  platform::MsgBoxRecorder boxes;
  boxes.Queue(platform::kMsgOk);
  bar->RegisterHandler(QStringLiteral("MenuCheckUpdate"), []() -> bool {
    throw std::runtime_error("NilObjectException");
  });
  bar->Find(QStringLiteral("MenuCheckUpdate"))->Action()->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("NilObjectException"));
  EXPECT_EQ(boxes.shown[0].code, platform::kMsgStop);
  EXPECT_FALSE(bar->HasHandler(QStringLiteral("x")));
}

// Each MakeWidget call returns a new QMenuBar, owned by the caller, that holds the model's shared
// menu actions. Destroying one bar leaves the model and the other bars working. Later caption
// changes and appended menus show in every existing bar as well as in new ones.
TEST_F(MenuTest, EachWindowGetsItsOwnBarWidget) {
  auto w1 = std::unique_ptr<QMenuBar>(bar->MakeWidget());
  auto w2 = std::unique_ptr<QMenuBar>(bar->MakeWidget());
  ASSERT_NE(w1.get(), w2.get());
  ASSERT_EQ(w1->actions().size(), 2);
  EXPECT_EQ(w1->actions().at(0), bar->Find(QStringLiteral("FichierMenu"))->Menu()->menuAction());
  EXPECT_EQ(w2->actions().at(1)->text(), QStringLiteral("Aide"));
  w1.reset();  // a closed window's bar goes; the model and the other bar stay
  bar->Find(QStringLiteral("AideMenu"))->SetText(QStringLiteral("Help"));
  EXPECT_EQ(w2->actions().at(1)->text(), QStringLiteral("Help"));
  bar->Append(Kind::Menu, QStringLiteral("EditMenu"), QStringLiteral("Édition"));
  ASSERT_EQ(w2->actions().size(), 3);
  EXPECT_EQ(w2->actions().at(2)->text(), QStringLiteral("Édition"));
  auto w3 = std::unique_ptr<QMenuBar>(bar->MakeWidget());
  EXPECT_EQ(w3->actions().size(), 3);
}

TEST_F(MenuTest, ShortcutReachesTheHandlerThroughTheWindow) {
  int saves = 0;
  bar->RegisterHandler(QStringLiteral("MenuSavePict"), [&] { ++saves; return true; });
  QMainWindow win;
  win.setMenuBar(bar->MakeWidget());
  win.resize(200, 100);
  win.show();
  win.activateWindow();
  // Key events go to the active window. Without this wait, the key click could arrive before the
  // window manager activates the window, and the shortcut would not fire.
  ASSERT_TRUE(WaitActive(&win));
  QTest::keyClick(&win, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 1);
  bar->Find(QStringLiteral("MenuSavePict"))->SetVisible(false);
  QTest::keyClick(&win, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 1) << "a hidden item does not answer its shortcut";
}

// Edit commands with neither an item nor a handler still dispatch, acting on the focused
// QLineEdit. Select-all selects the whole text, EditEffacer clears it, and undo brings it back,
// each returning true. An ordinary item name without a handler still returns false.
TEST_F(MenuTest, EditItemsWithoutHandlerActOnTheFocusedField) {
  QWidget win;
  auto* field = new QLineEdit(QStringLiteral("1.2345"), &win);
  (new QVBoxLayout(&win))->addWidget(field);
  win.show();
  win.activateWindow();
  ASSERT_TRUE(WaitActive(&win));
  field->setFocus();
  // Deselecting first makes the select-all check below meaningful, because the selection then
  // cannot have come from focusing the field.
  field->deselect();
  EXPECT_TRUE(bar->Dispatch(QStringLiteral("EditSelectAll")));
  EXPECT_EQ(field->selectedText(), QStringLiteral("1.2345"));
  EXPECT_TRUE(bar->Dispatch(QStringLiteral("EditEffacer")));
  EXPECT_EQ(field->text(), QString());
  EXPECT_TRUE(bar->Dispatch(QStringLiteral("EditUndo")));
  EXPECT_EQ(field->text(), QStringLiteral("1.2345"));
  // SubMenu1 exists as an item but has no handler and is not an edit command, so Dispatch reports
  // that nothing handled it.
  EXPECT_FALSE(bar->Dispatch(QStringLiteral("SubMenu1")));
}

}  // namespace
