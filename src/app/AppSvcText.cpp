/*
 * Turns a date and time into text in the system's locale, with the date long or short as asked and
 * the time always long.
 */
#include "app/AppSvcText.h"

#include <QLocale>

namespace AppSvc {

QString DateTimeText(const QString& kind, const QDateTime& when) {
  const QString k = kind.toUpper();
  const QLocale locale = QLocale::system();
  if (k == QLatin1String("LONG"))
    return locale.toString(when.date(), QLocale::LongFormat) + ' ' +
           locale.toString(when.time(), QLocale::LongFormat);
  if (k == QLatin1String("SHORT"))
    return locale.toString(when.date(), QLocale::ShortFormat) + ' ' +
           locale.toString(when.time(), QLocale::LongFormat);
  // Any other kind, matched without regard to case, gives an empty text.
  return {};
}

}  // namespace AppSvc
