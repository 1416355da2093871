#include "recents/OpenRecentModule_200.h"

#include "app/MenuAccessors.h"
#include "platform/Errors.h"
#include "platform/Yield.h"

namespace OpenRecentModule_200 {

QStringList FilePathName;
QStringList FileSurName;
QList<int32_t> FileRecentDefault;
int32_t NbrRecents = 0;
int32_t IndexDefaultRecent = -1;

void UnCheckRecentsMenus() {
  for (int i = 0; i < kMaxShownRecents; ++i) SubMenu(i)->SetChecked(false);
}

void UpdateMenu() {
  for (int i = 0; i < kMaxShownRecents; ++i) SubMenu(i)->SetVisible(false);
  MenuSuppress()->SetVisible(false);
  UntitledSeparator()->SetVisible(false);
  UnCheckRecentsMenus();

  if (NbrRecents > 0) {
    MenuSuppress()->SetVisible(true);
    UntitledSeparator()->SetVisible(true);
    MenuOpenRecent()->SetVisible(true);
    SubMenu0()->SetChecked(true);
    // The newest entry (the end of the lists) comes first; each item's tag is the index
    // of its entry in the lists. Beyond fifteen entries none is shown.
    if (NbrRecents <= kMaxShownRecents) {
      const int32_t n = NbrRecents;
      // A count larger than the list of names is an index error, raised before any
      // entry item is touched.
      if (n > FileSurName.size()) throw platform::OutOfBoundsException();
      for (int32_t i = 0; i < n; ++i) {
        platform::MenuItem* item = SubMenu(i);
        item->SetText(FileSurName.at(n - 1 - i));
        item->SetVisible(true);
        item->SetTag(QVariant(int32_t(n - 1 - i)));
      }
    }
  } else {
    MenuOpenRecent()->SetVisible(false);
  }
}

void InitRecents() {
  FilePathName.clear();
  FileSurName.clear();
  FileRecentDefault.clear();
  NbrRecents = 0;
  IndexDefaultRecent = -1;
  UpdateMenu();
}

void DeleteRecent(const QString& path) {
  for (qsizetype i = 0; i < FilePathName.size(); ++i) {
    if (FilePathName.at(i) == path) {
      // Lists out of step are an index error, raised before either list changes.
      if (i >= FileSurName.size()) throw platform::OutOfBoundsException();
      FilePathName.removeAt(i);
      FileSurName.removeAt(i);
      NbrRecents = int32_t(FilePathName.size());
      UpdateMenu();
      UnCheckRecentsMenus();
      return;
    }
    platform::Yield();
  }
}

}  // namespace OpenRecentModule_200
