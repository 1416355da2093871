// The update texts and the captions the update module writes, in its three languages.
#include <QCheckBox>
#include <QPushButton>

#include "app/MenuAccessors.h"
#include "numfields/PrefsDlg.h"
#include "update_fixture.h"

namespace {

// One row per text: its name for failure output, a getter, and the expected text for each language
// number.
struct Expected {
  const char* name;
  // A getter rather than a stored value, because captions live in widgets and texts in statics,
  // and both must be read after the latest run rather than when the table was built.
  std::function<QString()> actual;
  const char* value[3];   // English, French, German
};

QString Caption(QPushButton* b) { return b->text(); }

// The table is rebuilt at each call. The literals are UTF-8, and each comparison converts them
// with QString::fromUtf8 so that accented characters match. StrRedirectTooLong is expected with
// its %1 to %3 placeholders still in place, and the StrWarningDowload rows show that text with
// nothing inserted where the setup name goes.
std::vector<Expected> ExpectedValues() {
  using namespace SparkleModule;
  // The using directive lets the getters name the module's texts without qualification.
  return {
      {"StrSparkleInitError", [] { return StrSparkleInitError; },
       {"Failed to initialize Sparkle", "Echec à l'initialisation de Sparkle",
        "Fehler bei der Initialisierung von Sparkle"}},
      {"StrNotWebConnected", [] { return StrNotWebConnected; },
       {"You are not connected to a network.\nYou cannot check for update...",
        "Vous n'êtes pas connectés à un réseau.\nVous ne pouvez vérifier les mises à jour...",
        "Sie sind nicht mit einem Netzwerk verbunden sind.\nSie können nicht nach Updates suchen..."}},
      {"StrWarningForUpdate", [] { return StrWarningForUpdate; },
       {"If the web link you seem blocked, during the audit of updates, click the menu Tarvelo",
        "Si la liaison web vous parait bloquée, durant la vérification des mises à jour, cliquez sur le menu Tarvelo",
        "Wenn die Web-Link scheinen stecken, bei der Überprüfung von Updates, klicken Sie auf das Menü Tarvelo"}},
      {"MenuCheckUpdate", [] { return MenuCheckUpdate()->Text(); },
       {"Check for update", "Vérifier les mises à jour", "Nach Updates suchen"}},
      {"CBUpdAtStart", [] { return PrefsDlg::Get()->CBUpdAtStart->text(); },
       {"Check for updates at start", "Vérifier les mises à jour au démarrage",
        "Nach Updates beim Start"}},
      {"WEventLog title", [] { return WEventLog::Get()->windowTitle(); },
       {"Events Log", "Registre des événements", "Bericht der Ereignisse"}},
      {"UpdateDlg title", [] { return UpdateDlg::Get()->windowTitle(); },
       {"Checking update", "Vérification des mises à jour", "Update-Prüfung aus"}},
      {"UpdateDlg.PBOk", [] { return Caption(UpdateDlg::Get()->PBOk); }, {"Ok", "Ok", "Ok"}},
      {"UpdateDlg.PBYes", [] { return Caption(UpdateDlg::Get()->PBYes); }, {"Yes", "Oui", "Ja"}},
      {"UpdateDlg.PBNo", [] { return Caption(UpdateDlg::Get()->PBNo); }, {"No", "Non", "Nein"}},
      {"UpdateDlg.PBAbort", [] { return Caption(UpdateDlg::Get()->PBAbort); },
       {"Abort", "Abandonner", "Aufgeben"}},
      {"StrWebPatient", [] { return StrWebPatient; },
       {"Please wait, searching for updates on the web...",
        "Patientez SVP, recherche des mises à jour sur le web...",
        "Bitte warten, Suche nach Updates im Internet..."}},
      {"StrTheSearch", [] { return StrTheSearch; },
       {"Research at:", "La recherche à l'adresse:", "Die Forschung an:"}},
      {"StrNotASuccess", [] { return StrNotASuccess; },
       {"is unsuccessful. Do you want to continue ?", "est infructueuse. Voulez-vous continuer ?",
        "fehlgeschlagen ist. Wollen Sie fortfahren ?"}},
      {"StrVersionNumbers", [] { return StrVersionNumbers; },
       {"Warging ! The version numbers", "Attention ! Les numéros de version",
        "Achtung! Die Versionsnummern"}},
      {"StrOr", [] { return StrOr; }, {" or ", " ou ", " oder "}},
      {"StrBadFormat", [] { return StrBadFormat; },
       {" are not well formatted", " ne sont pas correctement formatés",
        " nicht korrekt formatiert"}},
      {"StrDescriptionFile", [] { return StrDescriptionFile; },
       {"The description file:", "Le fichier de description:", "Die Beschreibungsdatei:"}},
      {"StrWasNotFound", [] { return StrWasNotFound; },
       {" was not found.", " n'a pas été trouvé.", " wurde nicht gefunden."}},
      {"StrYourApp", [] { return StrYourApp; },
       {"Your application ", "Votre application ", "Ihre Anwendung "}},
      {"StrUptoDate", [] { return StrUptoDate; }, {" is uptodate.", " est à jour.", " aktuell ist."}},
      {"StrNewerVersion", [] { return StrNewerVersion; },
       {"There is a newer version (", "Il existe une version plus récente (",
        "Es gibt eine neuere Version ("}},
      {"StrOf", [] { return StrOf; }, {") of ", ") de ", ") von"}},
      {"StrwWishUpdate", [] { return StrwWishUpdate; },
       {" Do you wish to obtain the update ?", " Voulez-vous obtenir la mise à jour ?",
        " Möchten Sie das Update zu erhalten?"}},
      {"StrErrorInCompression", [] { return StrErrorInCompression; },
       {"The compression of the application has failed.",
        "Échec de la compression de l'application.",
        "Fehler bei der Komprimierung der Anwendung."}},
      {"StrNotFound", [] { return StrNotFound; }, {"Not Found.", "est introuvable", "nicht gefunden"}},
      {"StrRedirectNoAddress", [] { return StrRedirectNoAddress; },
       {"The update feed sent the check to no address (a redirect that names none); it was stopped.",
        "Le flux de mises à jour n'a renvoyé la vérification vers aucune adresse (une redirection "
        "qui n'en donne pas) ; elle a été arrêtée.",
        "Der Update-Feed hat die Prüfung an keine Adresse weitergeleitet (eine Umleitung ohne "
        "Adresse); sie wurde abgebrochen."}},
      {"StrRedirectTooLong", [] { return StrRedirectTooLong; },
       {"The update feed sends the check to an address that is too long (%1 characters, more "
        "than %2); it was not followed: %3",
        "Le flux de mises à jour renvoie la vérification vers une adresse trop longue "
        "(%1 caractères, plus de %2) ; elle n'a pas été suivie : %3",
        "Der Update-Feed leitet die Prüfung an eine zu lange Adresse weiter (%1 Zeichen, mehr als "
        "%2); ihr wurde nicht gefolgt: %3"}},
      {"StrRedirectUnreadable", [] { return StrRedirectUnreadable; },
       {"The update feed sends the check to an address too long to be read; it was not followed.",
        "Le flux de mises à jour renvoie la vérification vers une adresse trop longue pour être "
        "lue ; elle n'a pas été suivie.",
        "Der Update-Feed leitet die Prüfung an eine Adresse weiter, die zu lang ist, um gelesen zu "
        "werden; ihr wurde nicht gefolgt."}},
      {"StrWarningDowload", [] { return StrWarningDowload; },
       {"TarveloGo download.\nBefore execute  exit Tarvelo. ",
        "TarveloVa télécharger .\nAvant d'éxécuter  quittez Tarvelo.",
        "Go Tarvelozum Download .\nVor der Durchführung von  verlassen Tarvelo."}},
  };
}

// Adds nothing to UpdateTest and sets no language, so each test picks its own.
class UpdateTextsTest : public UpdateTest {};

// Every row is compared after every run, so a value missed for one window or text fails only that
// row's name and language.
TEST_F(UpdateTextsTest, EveryTextAndCaptionInEachLanguage) {
  const auto expected = ExpectedValues();
  // English, French, German, then English again: each run replaces every value.
  for (int32_t lang : {0, 1, 2, 0}) {
    // Setting Langage directly and running only SetLangageSparkle builds the update texts alone;
    // the general texts are not rebuilt.
    SabirBasic::Langage = lang;
    SparkleModule::SetLangageSparkle();
    // Each getter is called afresh after the run, and a failure reports both the row name and the
    // language number.
    for (const Expected& e : expected)
      EXPECT_EQ(e.actual(), QString::fromUtf8(e.value[lang])) << e.name << " in language " << lang;
  }
}

TEST_F(UpdateTextsTest, MultiLineTextsHoldExactlyOneLineEnd) {
  for (int32_t lang : {0, 1, 2}) {
    SabirBasic::Langage = lang;
    // Both runs use the same language, so the second run starts from texts that are already built.
    SparkleModule::SetLangageSparkle();
    SparkleModule::SetLangageSparkle();   // a second run rebuilds, never appends
    // These are the two texts in the table that span two lines, so each must hold one line end
    // after any number of runs.
    EXPECT_EQ(SparkleModule::StrNotWebConnected.count('\n'), 1) << lang;
    EXPECT_EQ(SparkleModule::StrWarningDowload.count('\n'), 1) << lang;
  }
}

TEST_F(UpdateTextsTest, WarningDowloadTakesTheSetupNameAtEachRun) {
  // Worked example: the setup name goes into two places, giving downloadSetup.dmg. and execute
  // Setup.dmg exit. The English table row has nothing in those places, hence its two spaces after
  // execute.
  SparkleModule::SetupName = "Setup.dmg";
  SabirBasic::Langage = 0;
  SparkleModule::SetLangageSparkle();
  EXPECT_EQ(SparkleModule::StrWarningDowload,
            "TarveloGo downloadSetup.dmg.\nBefore execute Setup.dmg exit Tarvelo. ");
}

TEST_F(UpdateTextsTest, UnknownLanguagesChangeNothing) {
  // Before any known language: the properties stay empty, the captions keep their text.
  MenuCheckUpdate()->SetText("Check Update");
  // The caption is captured after SetText, so each unknown run can be compared with it; the last
  // check of this part shows it really is that text.
  const QString menuDesign = MenuCheckUpdate()->Text();
  // 3 is past the three known languages and -1 is below them. Both leave the string texts empty
  // and the caption as designed.
  for (int32_t lang : {3, -1}) {
    SabirBasic::Langage = lang;
    SparkleModule::SetLangageSparkle();
    EXPECT_TRUE(SparkleModule::StrWarningForUpdate.isEmpty());
    EXPECT_TRUE(SparkleModule::StrNotWebConnected.isEmpty());
    EXPECT_EQ(MenuCheckUpdate()->Text(), menuDesign);
  }
  EXPECT_EQ(menuDesign, "Check Update");

  // After German: another unknown value keeps every German value.
  SabirBasic::Langage = 2;
  SparkleModule::SetLangageSparkle();
  SabirBasic::Langage = 3;
  SparkleModule::SetLangageSparkle();
  for (const Expected& e : ExpectedValues())
    EXPECT_EQ(e.actual(), QString::fromUtf8(e.value[2])) << e.name;
}

// SetUp dropped both windows, and one run leaves UpdateDlg and WEventLog existing and, like
// PrefsDlg, hidden.
TEST_F(UpdateTextsTest, FirstRunCreatesTheWindowsHidden) {
  SabirBasic::Langage = 1;
  SparkleModule::SetLangageSparkle();
  ASSERT_TRUE(UpdateDlg::Exists());
  ASSERT_TRUE(WEventLog::Exists());
  EXPECT_FALSE(UpdateDlg::Get()->isVisible());
  EXPECT_FALSE(WEventLog::Get()->isVisible());
  EXPECT_FALSE(PrefsDlg::Get()->isVisible());
}

TEST_F(UpdateTextsTest, GermanLeavesTheGeneralTextsAlone) {
  // French general texts come first. Switching to German through SabirBasic::SetLangage then
  // leaves Warning in French while the update texts and the menu caption turn German, so that call
  // also rebuilds the update module's texts.
  SetLanguage(1);
  const QString warning = SabirBasic::Warning;
  SabirBasic::Langage = 2;
  SabirBasic::SetLangage();
  EXPECT_EQ(SabirBasic::Warning, warning);
  EXPECT_EQ(SparkleModule::StrWebPatient, QString::fromUtf8("Bitte warten, Suche nach Updates im Internet..."));
  EXPECT_EQ(MenuCheckUpdate()->Text(), "Nach Updates suchen");
}

}  // namespace
