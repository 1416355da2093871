#pragma once
// The bundle's resources folder ("Resources/"), located from the executable for the
// build tree (<build>/bin/../Resources) and the installed tree
// (<prefix>/bin/../share/tarvelo/Resources).
#include <QString>

namespace platform {
// Absolute path, no trailing slash: the first of the two layouts that exists as a
// folder (build tree first), or "" when neither does (there is no resources folder).
QString ResourcesFolder();
void SetResourcesFolderOverride(const QString& p);   // tests; empty to clear
// The folder that holds the running executable (absolute, no trailing slash).
QString ExecutableFolder();
void SetExecutableFolderOverride(const QString& p);  // tests; empty to clear
}  // namespace platform
