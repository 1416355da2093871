#pragma once
// The bundle's resources folder ("Resources/"), located from the executable for the
// build tree (<build>/bin/../Resources) and the installed tree
// (<prefix>/bin/../share/tarvelo/Resources).
#include <QString>

namespace platform {
QString ResourcesFolder();                           // absolute path, no trailing slash
void SetResourcesFolderOverride(const QString& p);   // tests; empty to clear
QString ExecutableFolder();
}  // namespace platform
