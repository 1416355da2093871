#pragma once
// The application's single menu bar: File, Edit and Help menus built from one table.
// The application installs it as its menu bar and the main window shows the same
// instance, so a change made through any accessor shows everywhere.
#include <QString>

#include "platform/Menu.h"

class MainMenuBar : public platform::MenuBar {
  Q_OBJECT
 public:
  // What the system does with an item. Quit, Preferences and the application-menu
  // items are ordinary items of the Help/File menus here, marked with their kind.
  enum class ItemKind { Menu, Ordinary, Separator, Quit, Preferences, AppMenu };

  struct Row {
    const char* name;
    const char* parent;     // "" for a menu of the bar
    ItemKind kind;
    const char* caption;    // design caption
    const char* shortcut;   // design shortcut ("Cmd+S"), "" for none
  };

  // The single instance; made (and its menus built) on the first call.
  static MainMenuBar* Get();
  // Tests only: destroys the instance so that the next Get() builds a fresh bar.
  static void ResetForTests();

  // The kind of the item named `name` (Ordinary when the name is not in the table).
  static ItemKind KindOf(const QString& name);

  void Constructor();
  void Untitled0();   // File menu
  void Untitled1();   // Edit menu
  void Untitled2();   // Help menu

 private:
  MainMenuBar();
  ~MainMenuBar() override;
  void BuildRows(const char* menuName);
  void WireQuitItem();
};

// Registers the twelve menu handlers of the application object by item name.
void _ApplicationAddMenuHandlers();

// The quit command: asks the application's cancel-close question and quits unless
// the user cancels. Returns true when quitting goes on.
bool RequestQuit();
