#pragma once
// Qt's own texts in the program's language. Qt draws some windows for the program (the
// file, print and page setup dialogs, the colour dialog, the edit menu of every text
// field, the standard buttons of message boxes); their texts come from Qt's own
// translations, found in Qt's translations folder, not from the program's text tables.
#include <QString>

namespace platform {

// Makes Qt's own texts those of `language` (an ISO 639 code: "fr"); English, or an empty
// code, is Qt's own and needs no translation. Returns whether a translation of Qt's is in
// use afterwards. Where Qt has no translation for the language (its translations are not
// installed), Qt's texts stay in English, without a word. Windows of Qt's that are open
// follow at their next showing.
bool UseQtTexts(const QString& language);

// The language whose Qt translation is in use: empty while Qt speaks English.
QString QtTextsLanguage();

}  // namespace platform
