#pragma once
// Global accessors of the menu items: each looks its item up by name in the
// application's menu bar on every call (nothing is cached).
#include "platform/Menu.h"

platform::MenuItem* FichierMenu();
platform::MenuItem* MenuOpenRecent();
platform::MenuItem* SubMenu0();
platform::MenuItem* SubMenu1();
platform::MenuItem* SubMenu2();
platform::MenuItem* SubMenu3();
platform::MenuItem* SubMenu4();
platform::MenuItem* SubMenu5();
platform::MenuItem* SubMenu6();
platform::MenuItem* SubMenu7();
platform::MenuItem* SubMenu8();
platform::MenuItem* SubMenu9();
platform::MenuItem* SubMenu10();
platform::MenuItem* SubMenu11();
platform::MenuItem* SubMenu12();
platform::MenuItem* SubMenu13();
platform::MenuItem* SubMenu14();
platform::MenuItem* UntitledSeparator();
platform::MenuItem* MenuSuppress();
platform::MenuItem* MenuSavePict();
platform::MenuItem* FilePrtOptions();
platform::MenuItem* MenuPrint();
platform::MenuItem* EditMenu();
platform::MenuItem* MenuRedraw();
platform::MenuItem* MenuBackOriginal();
platform::MenuItem* AideMenu();
platform::MenuItem* AideHelp();
platform::MenuItem* AidePreferences();   // the Preferences item
platform::MenuItem* AideApropos();       // an application-menu item
platform::MenuItem* MenuCheckUpdate();   // an application-menu item

// The recent-file entries by number (0 .. 14): the same item as SubMenu0() ... SubMenu14().
platform::MenuItem* SubMenu(int i);
