// The menu commands of the application core that reach other windows and modules:
// the about box, the tool palette, the update check and the recent-files list.
#include "app/App.h"
#include "recents/OpenRecentModule_200.h"
#include "update/AboutDlg.h"
#include "update/SparkleModule.h"

// Shows the about box modally; answers "not handled" once it is closed.
bool App::_AideApropos_Action() {
  AboutDlg::Get()->ShowModal();
  return false;
}

// Deliberately empty: the bar has no item of this name, so no menu choice reaches it,
// and it answers "not handled".
bool App::_MenuShowHideTools_Action() { return false; }

bool App::_MenuCheckUpdate_Action() {
  SparkleModule::VerifieMiseAJour();
  return true;
}

// Empties the recent-files list and saves the preferences; the write reports its own
// failure, and the command counts as handled either way.
bool App::_MenuSuppress_Action() {
  OpenRecentModule_200::InitRecents();
  WritePreferences();
  UpdateMenus();
  return true;
}
