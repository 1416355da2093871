/*
 * Turns three-field version texts into single numbers and lets a window compare its own version
 * text against the current one, warning in a message box when it is the older.
 */
#include "update/UpdateGlobals.h"

#include <QStringList>

#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "texts/LangTable.h"

namespace UpdateGlobals {

// "2.0.3" gives 2 * 100 + 0 * 10 + 3 = 203; a text with two or four fields shows the message and
// gives 0.
int32_t GetUpdateVersion(const QString& version) {
  const QStringList fields = version.split(u'.');
  if (fields.size() == 3) {
    const double sum = platform::Val(fields[0]) * 100.0 + platform::Val(fields[1]) * 10.0 +
                       platform::Val(fields[2]);
    return platform::ToInt32(sum);
  }
  platform::MsgBox(QStringLiteral("This version string: ") + version +
                       QStringLiteral(" is not correctly formated"),
                   platform::kMsgNote, QString());
  return 0;
}

// A badly formatted version text shows GetUpdateVersion's message twice, once for each call.
void SelfCheckVersion(const QString& component, const QString& version) {
  // Both sides are read from the same text: the current version is the component's own.
  const int32_t mine = GetUpdateVersion(version);
  const int32_t current = GetUpdateVersion(version);
  if (mine < current)
    platform::MsgBox(QStringLiteral("Warning !") + texts::EndOfLine() + component +
                         " version: (" + version + ") is not current version: (" + version +
                         ").",
                     platform::kMsgNote, QString());
}

}  // namespace UpdateGlobals
