#include "update/UpdateGlobals.h"

#include <QStringList>

#include "platform/MsgBox.h"
#include "platform/Numbers.h"

namespace UpdateGlobals {

int32_t GetUpdateVersion(const QString& version) {
  const QStringList fields = version.split(u'.');
  if (fields.size() == 3) {
    const double sum = platform::Val(fields[0]) * 100.0 + platform::Val(fields[1]) * 10.0 +
                       platform::Val(fields[2]);
    return platform::ToInt32(sum);
  }
  platform::MsgBox(QStringLiteral("This version string: ") + version +
                       QStringLiteral(" is not correctly formated"),
                   64, QString());
  return 0;
}

}  // namespace UpdateGlobals
