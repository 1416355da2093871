// The English and French texts, the language switch and the menu captions it writes.
#include <gtest/gtest.h>

#include <QStringList>
#include <climits>
#include <vector>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/MenuAccessors.h"
#include "texts/LangTable.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"
#include "texts_fixture.h"
#include "update/SparkleModule.h"

namespace {

// A row of the text table: the name used in failure messages, the address of the static QString
// the switch writes, and its English and French values as UTF-8. The pointer lets one table serve
// both for reading the current values and for comparing them.
struct Expected {
  const char* name;
  QString* property;
  const char* english;
  const char* french;
};

// Every single-line per-language text, as the program shows it.
const Expected kExpected[] = {
    {"PrefsDlgTitle", &SabirBasic::PrefsDlgTitle, "Preferences", "Préférences"},
    {"STLangageText", &SabirBasic::STLangageText, "Langage choice", "Choix du langage"},
    {"AutomaticLangage", &SabirBasic::AutomaticLangage, "Automatic", "Automatique"},
    {"EnglishLangage", &SabirBasic::EnglishLangage, "English", "Anglais"},
    {"FrenchLangage", &SabirBasic::FrenchLangage, "French", "Français"},
    {"STOrientationText", &SabirBasic::STOrientationText, "Paper orientation", "Orientation du papier"},
    {"CBOrientationPortrait", &SabirBasic::CBOrientationPortrait, "Portrait", "Portrait"},
    {"CBOrientationLandscape", &SabirBasic::CBOrientationLandscape, "Landscape", "Paysage"},
    {"GBScalingCaption", &SabirBasic::GBScalingCaption, "Screen calibration", "Étalonnage de l'écran"},
    {"STAskLenghtText", &SabirBasic::STAskLenghtText, "Set the red stroke length", "Donnez la longueur du trait rouge"},
    {"MMUnits", &SabirBasic::MMUnits, "mm", "mm"},
    {"InchesUnits", &SabirBasic::InchesUnits, "inches", "pouces"},
    {"InMMUnits", &SabirBasic::InMMUnits, "(in mm)", "(en mm)"},
    {"InInchesUnits", &SabirBasic::InInchesUnits, "(in inches)", "(en pouces)"},
    {"AboutDlgTitle", &SabirBasic::AboutDlgTitle, "About ", "À propos de "},
    {"STVersionText", &SabirBasic::STVersionText, "Version ", "Version "},
    {"STLocalIPText", &SabirBasic::STLocalIPText, "Local IP adress", "Adresse IP locale"},
    {"STUpdateText", &SabirBasic::STUpdateText, "For updates, visit the site:", "Pour les mises à jour visiter le site:"},
    {"UnableToOpenFile", &SabirBasic::UnableToOpenFile, "Unable to find file ", "Impossible de trouver le fichier "},
    {"LookFileOnTheWeb", &SabirBasic::LookFileOnTheWeb, "Try to locate the file on the web.", "Essai pour localiser le fichier sur le web."},
    {"StrDestDoesNotExistError", &SabirBasic::StrDestDoesNotExistError, "Destination does not exist", "La destination n'existe pas"},
    {"StrFileNotFound", &SabirBasic::StrFileNotFound, "File not found", "Fichier introuvable"},
    {"StrAccessDenied", &SabirBasic::StrAccessDenied, "Access denied. Adjust your access right in folder ", "Accès non autorisé. Ajuster vos droits d'accés dans le répertoire "},
    {"StrNotEnoughMemory", &SabirBasic::StrNotEnoughMemory, "Out of memory", "Mémoire insuffisante"},
    {"StrFileInUse", &SabirBasic::StrFileInUse, "File in use", "Fichier en cours d'utilisation"},
    {"StrInvalidName", &SabirBasic::StrInvalidName, "Invalid name", "Nom invalide"},
    {"UnKnownError", &SabirBasic::UnKnownError, "Unknown error I/O ", "Erreur inconnue E/S "},
    {"ReadFileError", &SabirBasic::ReadFileError, "Read error.", "Erreur de lecture."},
    {"WriteFileError", &SabirBasic::WriteFileError, "Write error.", "Erreur d'écriture."},
    {"Warning", &SabirBasic::Warning, "Warning", "Attention"},
    {"LastWarningBeforeLiving", &SabirBasic::LastWarningBeforeLiving, "Do you want to save your changes ?", "Voulez-vous enregistrer vos modifications ?"},
    {"StrEditNumMax", &SabirBasic::StrEditNumMax, "This value should be less than ", "Cette valeur doit être inférieure à "},
    {"StrEditNumMin", &SabirBasic::StrEditNumMin, "This value should be greater than ", "Cette valeur doit être supérieure à "},
    {"StrOk", &SabirBasic::StrOk, "Ok", "Ok"},
    {"StrCancel", &SabirBasic::StrCancel, "Cancel", "Annuler"},
    {"StrYes", &SabirBasic::StrYes, "Yes", "Oui"},
    {"StrNo", &SabirBasic::StrNo, "No", "Non"},
    {"StrAbort", &SabirBasic::StrAbort, "Abort", "Abandonner"},
    {"StrRetry", &SabirBasic::StrRetry, "Retry", "Réessayer"},
    {"StrIgnore", &SabirBasic::StrIgnore, "Ignore", "Ignorer"},
    {"StrWelcome", &SabirBasic::StrWelcome, "Wellcome in", "Bienvenue dans"},
    {"StrToStart", &SabirBasic::StrToStart, "Click in the window to start...", "Cliquez dans la fenêtre pour démarrer..."},
    {"StrUntitled", &SabirBasic::StrUntitled, "Untitled.jpg", "Sans_Titre.jpg"},
    {"STAskOmegaText", &SabirTarvelo::STAskOmegaText, "f    ", "f    "},
    {"STAskEpsilonText", &SabirTarvelo::STAskEpsilonText, "Epsilon", "Epsilon"},
    {"STAskPositionText", &SabirTarvelo::STAskPositionText, "X at t = 0", "X à t = 0"},
    {"STAskVitesseText", &SabirTarvelo::STAskVitesseText, "dX/dt at t = 0", "dX/dt à t = 0"},
    {"STAskTmaxText", &SabirTarvelo::STAskTmaxText, "Final time", "Temps final"},
    {"StrPeriod", &SabirTarvelo::StrPeriod, "(Periods)", "(Périodes)"},
    {"STAskPasText", &SabirTarvelo::STAskPasText, "Steps per period", "Pas par période"},
    {"STAskVmaxText", &SabirTarvelo::STAskVmaxText, "dX/dt max", "dX/dt max"},
    {"STAskVminText", &SabirTarvelo::STAskVminText, "dX/dt min", "dX/dt min"},
    {"StrVMaxAboveVMin", &SabirTarvelo::StrVMaxAboveVMin, "dX/dt max must be greater than dX/dt min", "dX/dt max doit être supérieur à dX/dt min"},
    {"STAskDotSizeText", &SabirTarvelo::STAskDotSizeText, "Points size", "Taille des points"},
    {"STAskNSamplesText", &SabirTarvelo::STAskNSamplesText, "Number of samples", "Nombre d'échantillons"},
    {"StrNumberOfDotsInMemory", &SabirTarvelo::StrNumberOfDotsInMemory, "Number of points in memory = ", "Nombre de points en mémore = "},
    {"STInfos", &SabirTarvelo::STInfos, " periods, step = ", " périodes, pas = "},
    {"StrProgressTrajetory", &SabirTarvelo::StrProgressTrajetory, "    Trajectory calculation...", "    Calcul d'une trajectoire..."},
    {"StrScanningState", &SabirTarvelo::StrScanningState, "    Scanning of the phase space...", "    Balayage de l'espace des phases..."},
    {"StrNowYouCan", &SabirTarvelo::StrNowYouCan, "Now you can: ", "Maintenant vous pouvez: "},
    {"StrZoomOn", &SabirTarvelo::StrZoomOn, "Zoom to selected rectangle", "Zoomer dans le rectangle sélectionné"},
    {"StrZoomOnAndScan", &SabirTarvelo::StrZoomOnAndScan, "Zoom to and scan the selected rectangle", "Zoomer dans le rectangle sélectionné et effectuer un balayage"},
    {"StrZoomOff", &SabirTarvelo::StrZoomOff, "Back to original window", "Retour à la fenêtre originelle"},
    {"mSaveTitle", &SabirTarvelo::mSaveTitle, "Picture save", "Sauvegarde de l'image"},
    {"mSavePrompt", &SabirTarvelo::mSavePrompt, "Choose the savegard name...", "Donnez le nom de la sauvegarde..."},
    {"StrNoPrinter", &SabirTarvelo::StrNoPrinter, "No printer connected", "Pas d'imprimante connectée"},
    {"STAskXmaxText", &SabirTarvelo::STAskXmaxText, "X maxi", "X maxi"},
    {"STAskXminText", &SabirTarvelo::STAskXminText, "X mini", "X mini"},
};

// The five entries of AboutStr, which the tests join with texts::EndOfLine(). Their leading blanks
// are part of the text: five before entries 0, 1, 3 and 4, and none before entry 2, which
// continues entry 1.
const QStringList kAboutEnglish = {
    "     Tarvelo is an application for the study of the forced modified Duffing osillator.",
    "     Type F1 for access",
    "to the help file.",
    "     Modificaion date: January 14 2012",
    "     Creation date     : October 6 2008",
};
// The French about text has the same shape: five entries with the same blank layout, only the
// words and the run of blanks before the last colon differ.
const QStringList kAboutFrench = {
    "     Tarvelo est une application pour l'étude des osillations forcées du pendule de Duffing.",
    "     Tapez F1 fpour accéder",
    "au fichier d'aide.",
    "     Date de modification: 14 janvier 2012",
    "     Date de création       : 6 octobre 2008",
};
// The advice shown after a trajectory, three entries, joined like the about text.
const QStringList kOneTrajEnglish = {
    "- Maj+Click in the phase space to define new initial conditions.",
    "- After the choice of the number of samples for scanning, scan the phase space.",
    "- Select with the mouse a new domain of the phase space (See the doc).",
};
const QStringList kOneTrajFrench = {
    "- Maj+Cliquer dans l'espace des phases pour définir d'autres conditions initiales.",
    "- Après avoir choisi le nombre d'échantillons du balayage, balayer l'espace des phases.",
    "- Sélectionner avec la souris un nouveau domaine de l'espace des phases (Voir la doc).",
};
// The advice shown after a scan has four entries, one more than after a trajectory.
const QStringList kScanEnglish = {
    "- Maj+Click in the pase space to define new initial conditions.",
    "- Change the number of samples for scanning.",
    "- Scan the phase space.",
    "- Select with the mouse a new domain of the phase space (See the doc).",
};
const QStringList kScanFrench = {
    "- Maj+Cliquer dans l'espace des phases pour définir d'autres conditions initiales.",
    "- Modifier le nombre d'échantillons du balayage.",
    "- Balayer l'espace des phases.",
    "- Sélectionner avec la souris un autre domaine de l'espace des phases (Voir la doc).",
};

// The item member is a function returning the menu item, called at check time. Each check
// therefore reads whichever menu bar is in use at that moment, including one rebuilt by
// MainMenuBar::ResetForTests.
struct MenuExpected {
  const char* name;
  platform::MenuItem* (*item)();
  const char* english;
  const char* french;
};
const MenuExpected kMenus[] = {
    {"FichierMenu", &FichierMenu, "&File", "&Fichier"},
    {"FilePrtOptions", &FilePrtOptions, "Printer options...", "Mise en page..."},
    {"EditMenu", &EditMenu, "Edit", "Édition"},
    {"AideMenu", &AideMenu, "Help", "Aide"},
    {"AideApropos", &AideApropos, "About Tarvelo...", "À propos de Tarvelo..."},
    {"AidePreferences", &AidePreferences, "Preferences...", "Préférences..."},
    {"AideHelp", &AideHelp, "Tarvelo help...", "Aide de Tarvelo..."},
    {"MenuOpenRecent", &MenuOpenRecent, "Open recents(s)...", "Ouvrir récents(s)..."},
    {"MenuPrint", &MenuPrint, "Print", "Imprimer"},
    {"MenuSavePict", &MenuSavePict, "Save Picture", "Enregistrer l'image"},
    {"MenuRedraw", &MenuRedraw, "Refresh drawing", "Raffraichir le dessin"},
    {"MenuBackOriginal", &MenuBackOriginal, "Back to original window",
     "Retour à la fenêtre originelle"},
};

// Integer values the switch sets in every language, unknown ones included. PBHeight and
// ProgBarHeight are expected to equal the standard heights (20), not the Linux ones (25 and 28).
struct ConstantExpected {
  const char* name;
  int32_t* property;
  int32_t value;
};
const ConstantExpected kConstants[] = {
    {"OKPressed", &SabirBasic::OKPressed, 1},
    {"CancelPressed", &SabirBasic::CancelPressed, 2},
    {"AbortPressed", &SabirBasic::AbortPressed, 3},
    {"RetryPressed", &SabirBasic::RetryPressed, 4},
    {"IgnorePressed", &SabirBasic::IgnorePressed, 5},
    {"YesPressed", &SabirBasic::YesPressed, 6},
    {"NoPressed", &SabirBasic::NoPressed, 7},
    {"PBLinuxHeight", &SabirBasic::PBLinuxHeight, 25},
    {"PBStandardHeight", &SabirBasic::PBStandardHeight, 20},
    {"ProgBarLinuxHeight", &SabirBasic::ProgBarLinuxHeight, 28},
    {"ProgBarStandardHeight", &SabirBasic::ProgBarStandardHeight, 20},
    {"PBHeight", &SabirBasic::PBHeight, 20},
    {"ProgBarHeight", &SabirBasic::ProgBarHeight, 20},
};

// Every language-dependent value the switch writes, for comparing whole states.
struct Snapshot {
  // Holds the kExpected texts in table order, followed by AboutStr, HelpFileName, StrOneTrajLeft
  // and StrScanLeft.
  QStringList texts;
  QStringList menus;
  // The defaulted comparison compares both lists entry by entry, in order.
  bool operator==(const Snapshot&) const = default;
};

// Take fills the lists in that fixed order. With the table's 68 entries at indexes 0 to 67 and
// AboutStr at 68, HelpFileName lands at 69, the value kExpectedHelpIndex() returns.
Snapshot Take() {
  Snapshot s;
  for (const Expected& e : kExpected) s.texts << *e.property;
  for (QString* t : {&SabirBasic::AboutStr, &SabirBasic::HelpFileName,
                     &SabirTarvelo::StrOneTrajLeft, &SabirTarvelo::StrScanLeft})
    s.texts << *t;
  // Text() gives each item's current caption, so the menus enter the snapshot as the switch left
  // them.
  for (const MenuExpected& m : kMenus) s.menus << m.item()->Text();
  return s;
}

// Where HelpFileName stands in Snapshot::texts.
int kExpectedHelpIndex() { return int(std::size(kExpected)) + 1; }

using texts_test::Switch;

// Inherits the reset before and after each test from FreshTexts.
class TextsTest : public texts_test::FreshTexts {};

}  // namespace

// Checks the reset state. Before any switch every text is empty and every constant is zero, so any
// value seen later was written by SetLangage.
TEST_F(TextsTest, BeforeAnySwitchEveryTextIsEmptyAndEveryConstantZero) {
  for (const Expected& e : kExpected) EXPECT_TRUE(e.property->isEmpty()) << e.name;
  EXPECT_TRUE(SabirBasic::AboutStr.isEmpty());
  EXPECT_TRUE(SabirBasic::HelpFileName.isEmpty());
  EXPECT_TRUE(SabirBasic::URLHelpFileName.isEmpty());
  EXPECT_TRUE(SabirTarvelo::StrOneTrajLeft.isEmpty());
  for (const ConstantExpected& c : kConstants) EXPECT_EQ(*c.property, 0) << c.name;
  EXPECT_EQ(SabirBasic::Langage, 0);
  EXPECT_FALSE(SabirBasic::PaperScaling);
  EXPECT_EQ(SabirTarvelo::stream, nullptr);
}

// Compares the whole table, the joined multi-entry texts, the help file name, the menu captions
// and the constants in each language. The join uses texts::EndOfLine() itself, so the check holds
// whatever line break that returns.
TEST_F(TextsTest, EveryTextHasItsValueInEachLanguage) {
  for (int32_t lang : {0, 1}) {
    SCOPED_TRACE(lang == 0 ? "English" : "French");
    Switch(lang);
    for (const Expected& e : kExpected)
      EXPECT_EQ(*e.property, QString::fromUtf8(lang == 0 ? e.english : e.french)) << e.name;
    const QString eol = texts::EndOfLine();
    EXPECT_EQ(SabirBasic::AboutStr, (lang == 0 ? kAboutEnglish : kAboutFrench).join(eol));
    EXPECT_EQ(SabirTarvelo::StrOneTrajLeft, (lang == 0 ? kOneTrajEnglish : kOneTrajFrench).join(eol));
    EXPECT_EQ(SabirTarvelo::StrScanLeft, (lang == 0 ? kScanEnglish : kScanFrench).join(eol));
    EXPECT_EQ(SabirBasic::HelpFileName,
              lang == 0 ? "MacHelpTarveloEnglish.pdf" : "MacHelpTarveloFrench.pdf");
    for (const MenuExpected& m : kMenus)
      EXPECT_EQ(m.item()->Text(), QString::fromUtf8(lang == 0 ? m.english : m.french)) << m.name;
    for (const ConstantExpected& c : kConstants) EXPECT_EQ(*c.property, c.value) << c.name;
  }
}

// Padded texts are checked exactly. The progress texts must start with four blanks but not five,
// and STInfos must have a blank at each end.
TEST_F(TextsTest, TrickyTextsKeepTheirBlanksAndSpellings) {
  for (int32_t lang : {0, 1}) {
    SCOPED_TRACE(lang);
    Switch(lang);
    EXPECT_EQ(SabirTarvelo::STAskOmegaText, QString("f    "));
    EXPECT_TRUE(SabirTarvelo::StrProgressTrajetory.startsWith("    ") &&
                !SabirTarvelo::StrProgressTrajetory.startsWith("     "));
    EXPECT_TRUE(SabirTarvelo::StrScanningState.startsWith("    ") &&
                !SabirTarvelo::StrScanningState.startsWith("     "));
    EXPECT_TRUE(SabirTarvelo::STInfos.startsWith(' ') && SabirTarvelo::STInfos.endsWith(' '));
    EXPECT_TRUE(SabirTarvelo::StrNowYouCan.endsWith(' '));
    EXPECT_TRUE(SabirTarvelo::StrNumberOfDotsInMemory.endsWith(' '));
    EXPECT_TRUE(SabirBasic::AboutDlgTitle.endsWith(' '));
    // Accepts the ending of either language, since this check runs once for each.
    EXPECT_TRUE(SabirBasic::StrAccessDenied.endsWith("répertoire ") ||
                SabirBasic::StrAccessDenied.endsWith("folder "));
    // Four line breaks, none at the end; line 5 lines its colon up with blanks.
    EXPECT_EQ(SabirBasic::AboutStr.count(texts::EndOfLine()), 4);
    EXPECT_FALSE(SabirBasic::AboutStr.endsWith(texts::EndOfLine()));
    const QStringList about = SabirBasic::AboutStr.split(texts::EndOfLine());
    ASSERT_EQ(about.size(), 5);
    // Entries 0, 1, 3 and 4 must start with exactly five blanks: the character at index 5 must not
    // be a blank.
    for (int line : {0, 1, 3, 4})
      EXPECT_TRUE(about[line].startsWith("     ") && about[line][5] != ' ') << line;
    EXPECT_FALSE(about[2].startsWith(' '));
    // The run of blanks before the last colon differs by language: five in English and seven in
    // French.
    EXPECT_TRUE(about[4].contains(lang == 0 ? "date     :" : "création       :"));
    // The program's own spellings are kept.
    EXPECT_TRUE(about[0].contains("osill"));
  }
  // Spellings peculiar to each language are checked after switching to it, so each text is read in
  // the language it belongs to.
  Switch(0);
  EXPECT_EQ(SabirBasic::StrWelcome, "Wellcome in");
  EXPECT_EQ(SabirTarvelo::mSavePrompt, "Choose the savegard name...");
  EXPECT_TRUE(SabirTarvelo::StrScanLeft.startsWith("- Maj+Click in the pase space"));
  EXPECT_TRUE(SabirBasic::AboutStr.contains("Modificaion date"));
  Switch(1);
  EXPECT_EQ(SabirTarvelo::StrNumberOfDotsInMemory, "Nombre de points en mémore = ");
  EXPECT_EQ(MenuRedraw()->Text(), "Raffraichir le dessin");
  EXPECT_TRUE(SabirBasic::AboutStr.contains("Tapez F1 fpour"));
}

// Switching to French twice must still give 3, 4 and 5 entries and the French help name. A second
// switch that added to the existing texts instead of rebuilding them would give more entries.
TEST_F(TextsTest, AdviceTextsAreRebuiltNotAppended) {
  Switch(1);
  Switch(1);
  const QString eol = texts::EndOfLine();
  EXPECT_EQ(SabirTarvelo::StrOneTrajLeft.split(eol).size(), 3);
  EXPECT_EQ(SabirTarvelo::StrScanLeft.split(eol).size(), 4);
  EXPECT_EQ(SabirBasic::AboutStr.split(eol).size(), 5);
  EXPECT_EQ(SabirBasic::HelpFileName, "MacHelpTarveloFrench.pdf");
  // French: same first line, last lines differing by one word.
  const QStringList one = SabirTarvelo::StrOneTrajLeft.split(eol);
  const QStringList scan = SabirTarvelo::StrScanLeft.split(eol);
  EXPECT_EQ(one.first(), scan.first());
  EXPECT_NE(one.last(), scan.last());
  Switch(0);
  const QStringList oneEn = SabirTarvelo::StrOneTrajLeft.split(eol);
  const QStringList scanEn = SabirTarvelo::StrScanLeft.split(eol);
  EXPECT_NE(oneEn.first(), scanEn.first());
  EXPECT_EQ(oneEn.last(), scanEn.last());
}

// Compares whole snapshots, menus included. The French texts must differ from the English ones,
// otherwise the round trip would prove nothing.
TEST_F(TextsTest, EnglishFrenchEnglishGivesTheEnglishValuesBack) {
  Switch(0);
  const Snapshot english = Take();
  Switch(1);
  const Snapshot french = Take();
  EXPECT_NE(english.texts, french.texts);
  Switch(0);
  EXPECT_EQ(Take(), english);
  EXPECT_EQ(SabirBasic::HelpFileName, "MacHelpTarveloEnglish.pdf");
  EXPECT_EQ(AideApropos()->Text(), "About Tarvelo...");
  // The "Back to original window" menu item and StrZoomOff carry the same English text.
  EXPECT_EQ(MenuBackOriginal()->Text(), SabirTarvelo::StrZoomOff);
}

// Languages without texts of their own: 2 is the update texts' German; the others come
// only from a damaged preferences file.
TEST_F(TextsTest, UnknownLanguageChangesNoTextButSetsConstantsAndFixedValues) {
  // Each pass first sets French, then zeroes every constant and clears URLHelpFileName, and then
  // switches to the unknown language. Texts and menus must stay French, except HelpFileName, which
  // is dropped from both snapshots before comparing. The constants and the help URL must be
  // written again, which shows the switch sets them whatever the language.
  for (int32_t lang : {2, -1, 3, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(lang);
    Switch(1);
    const Snapshot french = Take();
    for (const ConstantExpected& c : kConstants) *c.property = 0;
    SabirBasic::URLHelpFileName.clear();
    Switch(lang);
    Snapshot after = Take();
    // The help document's name is reset to its head and gets no tail.
    EXPECT_EQ(SabirBasic::HelpFileName, "MacHelp");
    after.texts.removeAt(kExpectedHelpIndex());
    Snapshot expected = french;
    expected.texts.removeAt(kExpectedHelpIndex());
    EXPECT_EQ(after, expected);
    for (const ConstantExpected& c : kConstants) EXPECT_EQ(*c.property, c.value) << c.name;
    EXPECT_EQ(SabirBasic::URLHelpFileName, "https://www.quorvane.example/Contents/Tarvelo/MacHelp");
  }
}

// Resets App and MainMenuBar so the bar carries its design captions. A first switch to an unknown
// language leaves those captions as they are, a mix of French, English and "Draw again", and
// leaves every text empty. HelpFileName, the constants and WebFolder are set all the same.
TEST_F(TextsTest, FirstSwitchWithUnknownLanguageLeavesTextsEmpty) {
  App::ResetForTests();
  MainMenuBar::ResetForTests();   // a fresh bar with its design captions
  Switch(2);
  EXPECT_EQ(FichierMenu()->Text(), "&Fichier");
  EXPECT_EQ(FilePrtOptions()->Text(), "Mise en page...");
  EXPECT_EQ(MenuPrint()->Text(), "Print");
  EXPECT_EQ(MenuRedraw()->Text(), "Draw again");
  for (const Expected& e : kExpected) EXPECT_TRUE(e.property->isEmpty()) << e.name;
  EXPECT_TRUE(SabirBasic::AboutStr.isEmpty());
  EXPECT_TRUE(SabirTarvelo::StrScanLeft.isEmpty());
  EXPECT_EQ(SabirBasic::HelpFileName, "MacHelp");
  EXPECT_EQ(SabirBasic::YesPressed, 6);
  EXPECT_EQ(SabirBasic::WebFolder, "Tarvelo");
}

// These values are the same for languages 0, 1 and 2, so they do not come from the language
// tables.
TEST_F(TextsTest, FixedValuesComeFromTheMakerSettings) {
  for (int32_t lang : {0, 1, 2}) {
    Switch(lang);
    EXPECT_EQ(SabirBasic::WebFolder, "Tarvelo");
    EXPECT_EQ(SabirBasic::URLHelpFileName, "https://www.quorvane.example/Contents/Tarvelo/MacHelp");
    EXPECT_EQ(SabirBasic::QuorvSiteURL, "https://www.quorvane.example/index.html");
    EXPECT_EQ(SabirBasic::QuorvSiteMail, "mailto:contact@quorvane.example");
    EXPECT_FALSE(SabirBasic::STCopyrightText.isEmpty());
    EXPECT_EQ(SparkleModule::StrUrlBase, "https://www.quorvane.example/Contents/Tarvelo/");
    EXPECT_EQ(SabirBasic::ContactName(), "Quorvane");
  }
}

// CaptionText takes a caption and a language. Languages 0 and 1 give the caption's text; 2 and -1
// give a null QString, which isNull tells apart from an empty one.
TEST_F(TextsTest, CaptionTablesAnswerOnlyForKnownLanguages) {
  EXPECT_EQ(SabirTarvelo::CaptionText(SabirTarvelo::Caption::ParamDlgTitle, 0), "Parameters");
  EXPECT_EQ(SabirTarvelo::CaptionText(SabirTarvelo::Caption::ParamDlgTitle, 1), "Paramètres");
  EXPECT_EQ(SabirTarvelo::CaptionText(SabirTarvelo::Caption::GBNumeric, 0), "Numerical parameters");
  EXPECT_EQ(SabirTarvelo::CaptionText(SabirTarvelo::Caption::PBScanParams, 1),
            "Paramètres de balayage");
  EXPECT_EQ(SabirTarvelo::CaptionText(SabirTarvelo::Caption::MonitorTitle, 1), "Avancement...");
  EXPECT_EQ(SabirBasic::CaptionText(SabirBasic::Caption::ToolsTitle, 1), "Outils");
  EXPECT_TRUE(SabirTarvelo::CaptionText(SabirTarvelo::Caption::PBScan, 2).isNull());
  EXPECT_TRUE(SabirBasic::CaptionText(SabirBasic::Caption::ToolsTitle, -1).isNull());
}
