#pragma once
// Version texts of three fields ("2.0.3") turned into one number for the version
// self-checks of the update windows. Nothing decides an update with it.
#include <QString>
#include <cstdint>

namespace UpdateGlobals {
// field1 * 100 + field2 * 10 + field3; a text that has not exactly three fields is
// reported in a message box and gives 0.
int32_t GetUpdateVersion(const QString& version);

// A window's check of its own version against the current one: a warning box naming
// `component` when its version is the older.
void SelfCheckVersion(const QString& component, const QString& version);
}  // namespace UpdateGlobals
