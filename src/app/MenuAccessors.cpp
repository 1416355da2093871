/*
 * Menu items are found by name in the application's current menu bar. Each named accessor and
 * SubMenu(i) go through Lookup, which asks App::Get() for its bar and searches it on every call,
 * so nothing is cached. A null bar gives a null item.
 */
#include "app/MenuAccessors.h"

#include "app/App.h"

namespace {
// Looks the item up anywhere in the application's menu bar, every time.
platform::MenuItem* Lookup(const char* name) {
  // The bar is fetched anew on each call. Before a bar is installed, every accessor returns null.
  platform::MenuBar* bar = App::Get()->MenuBar();
  return bar ? bar->Find(QString::fromLatin1(name)) : nullptr;
}
}  // namespace

// Each name passed here must match a row name in the menu table exactly, or the lookup finds
// nothing.
platform::MenuItem* FichierMenu() { return Lookup("FichierMenu"); }
platform::MenuItem* MenuOpenRecent() { return Lookup("MenuOpenRecent"); }
platform::MenuItem* SubMenu0() { return Lookup("SubMenu0"); }
platform::MenuItem* SubMenu1() { return Lookup("SubMenu1"); }
platform::MenuItem* SubMenu2() { return Lookup("SubMenu2"); }
platform::MenuItem* SubMenu3() { return Lookup("SubMenu3"); }
platform::MenuItem* SubMenu4() { return Lookup("SubMenu4"); }
platform::MenuItem* SubMenu5() { return Lookup("SubMenu5"); }
platform::MenuItem* SubMenu6() { return Lookup("SubMenu6"); }
platform::MenuItem* SubMenu7() { return Lookup("SubMenu7"); }
platform::MenuItem* SubMenu8() { return Lookup("SubMenu8"); }
platform::MenuItem* SubMenu9() { return Lookup("SubMenu9"); }
platform::MenuItem* SubMenu10() { return Lookup("SubMenu10"); }
platform::MenuItem* SubMenu11() { return Lookup("SubMenu11"); }
platform::MenuItem* SubMenu12() { return Lookup("SubMenu12"); }
platform::MenuItem* SubMenu13() { return Lookup("SubMenu13"); }
platform::MenuItem* SubMenu14() { return Lookup("SubMenu14"); }
platform::MenuItem* UntitledSeparator() { return Lookup("UntitledSeparator"); }
platform::MenuItem* MenuSuppress() { return Lookup("MenuSuppress"); }
platform::MenuItem* MenuSavePict() { return Lookup("MenuSavePict"); }
platform::MenuItem* FilePrtOptions() { return Lookup("FilePrtOptions"); }
platform::MenuItem* MenuPrint() { return Lookup("MenuPrint"); }
platform::MenuItem* EditMenu() { return Lookup("EditMenu"); }
platform::MenuItem* MenuRedraw() { return Lookup("MenuRedraw"); }
platform::MenuItem* MenuBackOriginal() { return Lookup("MenuBackOriginal"); }
platform::MenuItem* AideMenu() { return Lookup("AideMenu"); }
platform::MenuItem* AideHelp() { return Lookup("AideHelp"); }
platform::MenuItem* AidePreferences() { return Lookup("AidePreferences"); }
platform::MenuItem* AideApropos() { return Lookup("AideApropos"); }
platform::MenuItem* MenuCheckUpdate() { return Lookup("MenuCheckUpdate"); }

platform::MenuItem* SubMenu(int i) {
  // Only the fifteen recent entries exist. For example, i = -1 or i = 15 returns null without
  // searching the bar.
  if (i < 0 || i > 14) return nullptr;
  // For i = 7 the name is "SubMenu7", the same item as SubMenu7(). The temporary array lives until
  // the end of this full expression, so constData() stays valid during Lookup.
  return Lookup(QByteArray("SubMenu").append(QByteArray::number(i)).constData());
}
