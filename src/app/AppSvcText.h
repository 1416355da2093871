#pragma once
// Date and time as text, in the system's formats.
#include <QDateTime>
#include <QString>

namespace AppSvc {

// "LONG" (in any case): the long date, a blank and the long time; "SHORT": the short
// date, a blank and the long time; any other kind: the empty text.
QString DateTimeText(const QString& kind, const QDateTime& when);

}  // namespace AppSvc
