#pragma once
// The recent-files submenu of the File menu: the list of recent files (in memory only)
// and its entry items SubMenu0 .. SubMenu14, newest first, the first one checked.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace OpenRecentModule_200 {

extern QStringList FilePathName;          // absolute path of each entry
extern QStringList FileSurName;           // text shown for each entry
extern QList<int32_t> FileRecentDefault;  // emptied by InitRecents, otherwise unused
extern int32_t NbrRecents;                // number of entries (size of the two lists)
extern int32_t IndexDefaultRecent;        // -1; nothing reads it

inline constexpr int32_t kMaxShownRecents = 15;

// Empties the lists and rebuilds the submenu (which then shows no entry).
void InitRecents();
// Rebuilds the submenu from NbrRecents and FileSurName.
void UpdateMenu();
// Clears the check mark of the fifteen entry items.
void UnCheckRecentsMenus();
// Removes the first entry whose path equals `path` and rebuilds the submenu, leaving no
// check mark; does nothing when no entry has that path.
void DeleteRecent(const QString& path);

}  // namespace OpenRecentModule_200
