#include "platform/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace platform {

namespace {
QPointer<QTranslator> g_translator;   // installed while Qt speaks another language
QString g_language;
}  // namespace

bool UseQtTexts(const QString& language) {
  QCoreApplication* app = QCoreApplication::instance();
  const QString wanted = language == QLatin1String("en") ? QString() : language;
  if (wanted == g_language && (wanted.isEmpty() || g_translator)) return !wanted.isEmpty();
  if (g_translator) {
    if (app) QCoreApplication::removeTranslator(g_translator);
    delete g_translator;
  }
  g_language.clear();
  if (wanted.isEmpty() || !app) return false;
  auto* t = new QTranslator(app);
  // "qtbase" holds the texts of every window of Qt's that the program shows.
  if (!t->load(QStringLiteral("qtbase_") + wanted, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(t)) {
    delete t;
    return false;
  }
  g_translator = t;
  g_language = wanted;
  return true;
}

QString QtTextsLanguage() { return g_translator ? g_language : QString(); }

}  // namespace platform
