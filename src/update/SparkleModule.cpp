/*
 * Connects the update checker to the rest of the program: it starts the checker at launch, runs a
 * check on request, saves the check-at-start choice and fills the texts of the update feature in
 * English, French or German. InitSparkle finds the Sparkle.framework folder beside the executable,
 * or the folder set for tests, loads its feed settings through SUUpdaterMBS::LoadFramework and
 * installs one TSUUpdater in Sparkle; gSparkleOn then tells CheckUpdate whether that worked.
 * CheckUpdate looks at the network, shows a warning and starts a check, with or without the
 * checker's own messages. An NSExceptionMBS raised during start-up or a check is shown in a
 * message box and goes no further. SetLangageSparkle walks kRows to write the module texts and the
 * captions of the menu, preferences, update dialog and event log, and ResetForTests empties all of
 * this shared state.
 */
#include "update/SparkleModule.h"

#include <QCoreApplication>

#include "app/App.h"
#include "app/MenuAccessors.h"
#include "numfields/PrefsDlg.h"
#include "platform/FileRef.h"
#include "platform/MsgBox.h"
#include "platform/Resources.h"
#include "platform/Seams.h"
#include "texts/LangTable.h"
#include "texts/MakerSettings.h"
#include "texts/SabirBasic.h"
#include "update/TSUUpdater.h"
#include "update/UpdateDlg.h"
#include "update/WEventLog.h"

#include <QLabel>
#include <QPushButton>

namespace SparkleModule {

// Saved and restored by WriteCheckStartPrefs and ReadCheckStartPrefs, and read only once, by
// InitSparkle, so it must be restored before InitSparkle runs for the saved choice to count.
bool CheckAtStart = false;
// True only while start-up has not failed; DoCheckUpdate asks for both this flag and a non-null
// Sparkle before it starts a check.
bool gSparkleOn = false;
// Owned here: InitSparkle deletes the previous updater before installing a new one, and
// ResetForTests deletes it and sets it to null.
TSUUpdater* Sparkle = nullptr;
bool AfficheSiUpToDate = false;
// Copied into StrWarningDowload whenever a language is applied, so a later change shows up only
// after SetLangageSparkle runs again.
QString SetupName;
QString StrUrlBase;

// Each of these texts is empty until SetLangageSparkle fills it from the row of kRows that points
// at it, and ResetForTests empties it again.
QString StrSparkleInitError;
QString StrYourApp;
QString StrUptoDate;
QString StrNewerVersion;
QString StrOf;
QString StrwWishUpdate;
QString StrNotWebConnected;
QString StrVersionNumbers;
QString StrBadFormat;
QString StrOr;
QString StrErrorInCompression;
QString StrWebPatient;
QString StrNotFound;
QString StrWarningDowload;
QString StrWarningForUpdate;
QString StrTheSearch;
QString StrNotASuccess;
QString StrDescriptionFile;
QString StrWasNotFound;
QString StrRedirectNoAddress;
QString StrRedirectTooLong;
QString StrRedirectUnreadable;
QString StrRedirectNotAllowed;
QString StrTooManyRedirects;
QString StrFeedTooLarge;
QString StrFeedNotRss;
QString StrFeedNotWellFormed;
QString StrFeedEmpty;
QString StrCheckDeadline;
QString StrNoFeedAddress;
QString StrNetHostNotFound;
QString StrNetRefused;
QString StrNetClosed;
QString StrNetTimeout;
QString StrNetNotSecure;
QString StrNetUnreachable;
QString StrNetHttpError;
QString StrNetOther;
QString StrDownloadPageNotOpened;

namespace {

// What a row of the table writes: a module text, or a caption of another window.
enum class Target {
  Text,
  MenuCheckUpdate,
  CBUpdAtStart,
  UpdateDlgTitle,
  UpdateDlgPBOk,
  UpdateDlgPBYes,
  UpdateDlgPBNo,
  UpdateDlgPBAbort,
  WEventLogTitle,
  NotWebConnected,   // two lines
  WarningDowload,    // four fragments around SetupName and the product's name
};

// One row sets one value in all three languages; kRows holds one row per text or caption.
struct Row {
  Target target;
  // Null for caption rows; ResetForTests relies on that to skip them when it clears texts.
  QString* text;       // for Target::Text
  // Indexed by the language number 0, 1 or 2, the only range SetLangageSparkle accepts; the
  // WarningDowload row leaves all three null and takes its text from kDowloadFragments.
  const char* value[3];  // English, French, German (UTF-8)
};

// The second line of StrNotWebConnected, and the fragments of StrWarningDowload.
constexpr const char* kNotWebConnectedLine2[3] = {
    "You cannot check for update...",
    "Vous ne pouvez vérifier les mises à jour...",
    "Sie können nicht nach Updates suchen...",
};
// Four pieces per language, joined by Apply as piece 0, SetupName, ".", a line break, piece 1,
// SetupName, piece 2, the product's name, piece 3. With language 1 and SetupName "S", the first
// line reads "TarveloVa télécharger S.".
constexpr const char* kDowloadFragments[3][4] = {
    {"TarveloGo download", "Before execute ", " exit ", ". "},
    {"TarveloVa télécharger ", "Avant d'éxécuter ", " quittez ", "."},
    {"Go Tarvelozum Download ", "Vor der Durchführung von ", " verlassen ", "."},
};

// Every value, in the order in which the language routine assigns it.
const Row kRows[] = {
    {Target::Text, &StrSparkleInitError,
     {"Failed to initialize Sparkle", "Echec à l'initialisation de Sparkle",
      "Fehler bei der Initialisierung von Sparkle"}},
    {Target::MenuCheckUpdate, nullptr,
     {"Check for update", "Vérifier les mises à jour", "Nach Updates suchen"}},
    {Target::Text, &StrYourApp, {"Your application ", "Votre application ", "Ihre Anwendung "}},
    {Target::Text, &StrUptoDate, {" is uptodate.", " est à jour.", " aktuell ist."}},
    {Target::Text, &StrNewerVersion,
     {"There is a newer version (", "Il existe une version plus récente (",
      "Es gibt eine neuere Version ("}},
    {Target::Text, &StrOf, {") of ", ") de ", ") von"}},
    {Target::Text, &StrwWishUpdate,
     {" Do you wish to obtain the update ?", " Voulez-vous obtenir la mise à jour ?",
      " Möchten Sie das Update zu erhalten?"}},
    {Target::CBUpdAtStart, nullptr,
     {"Check for updates at start", "Vérifier les mises à jour au démarrage",
      "Nach Updates beim Start"}},
    {Target::NotWebConnected, &StrNotWebConnected,
     {"You are not connected to a network.", "Vous n'êtes pas connectés à un réseau.",
      "Sie sind nicht mit einem Netzwerk verbunden sind."}},
    {Target::UpdateDlgTitle, nullptr,
     {"Checking update", "Vérification des mises à jour", "Update-Prüfung aus"}},
    {Target::UpdateDlgPBOk, nullptr, {"Ok", "Ok", "Ok"}},
    {Target::UpdateDlgPBYes, nullptr, {"Yes", "Oui", "Ja"}},
    {Target::UpdateDlgPBNo, nullptr, {"No", "Non", "Nein"}},
    {Target::UpdateDlgPBAbort, nullptr, {"Abort", "Abandonner", "Aufgeben"}},
    {Target::Text, &StrVersionNumbers,
     {"Warging ! The version numbers", "Attention ! Les numéros de version",
      "Achtung! Die Versionsnummern"}},
    {Target::Text, &StrBadFormat,
     {" are not well formatted", " ne sont pas correctement formatés",
      " nicht korrekt formatiert"}},
    {Target::Text, &StrOr, {" or ", " ou ", " oder "}},
    {Target::Text, &StrErrorInCompression,
     {"The compression of the application has failed.",
      "Échec de la compression de l'application.",
      "Fehler bei der Komprimierung der Anwendung."}},
    {Target::WEventLogTitle, nullptr,
     {"Events Log", "Registre des événements", "Bericht der Ereignisse"}},
    {Target::Text, &StrWebPatient,
     {"Please wait, searching for updates on the web...",
      "Patientez SVP, recherche des mises à jour sur le web...",
      "Bitte warten, Suche nach Updates im Internet..."}},
    {Target::Text, &StrNotFound, {"Not Found.", "est introuvable", "nicht gefunden"}},
    {Target::WarningDowload, &StrWarningDowload, {nullptr, nullptr, nullptr}},
    {Target::Text, &StrWarningForUpdate,
     {"If the web link you seem blocked, during the audit of updates, click the menu Tarvelo",
      "Si la liaison web vous parait bloquée, durant la vérification des mises à jour, "
      "cliquez sur le menu Tarvelo",
      "Wenn die Web-Link scheinen stecken, bei der Überprüfung von Updates, klicken Sie auf "
      "das Menü Tarvelo"}},
    {Target::Text, &StrTheSearch, {"Research at:", "La recherche à l'adresse:", "Die Forschung an:"}},
    {Target::Text, &StrNotASuccess,
     {"is unsuccessful. Do you want to continue ?", "est infructueuse. Voulez-vous continuer ?",
      "fehlgeschlagen ist. Wollen Sie fortfahren ?"}},
    {Target::Text, &StrDescriptionFile,
     {"The description file:", "Le fichier de description:", "Die Beschreibungsdatei:"}},
    {Target::Text, &StrWasNotFound,
     {" was not found.", " n'a pas été trouvé.", " wurde nicht gefunden."}},
    {Target::Text, &StrRedirectNoAddress,
     {"The update feed sent the check to no address (a redirect that names none); it was "
      "stopped.",
      "Le flux de mises à jour n'a renvoyé la vérification vers aucune adresse (une "
      "redirection qui n'en donne pas) ; elle a été arrêtée.",
      "Der Update-Feed hat die Prüfung an keine Adresse weitergeleitet (eine Umleitung ohne "
      "Adresse); sie wurde abgebrochen."}},
    {Target::Text, &StrRedirectTooLong,
     {"The update feed sends the check to an address that is too long (%1 characters, more "
      "than %2); it was not followed: %3",
      "Le flux de mises à jour renvoie la vérification vers une adresse trop longue "
      "(%1 caractères, plus de %2) ; elle n'a pas été suivie : %3",
      "Der Update-Feed leitet die Prüfung an eine zu lange Adresse weiter (%1 Zeichen, mehr "
      "als %2); ihr wurde nicht gefolgt: %3"}},
    {Target::Text, &StrRedirectUnreadable,
     {"The update feed sends the check to an address too long to be read; it was not "
      "followed.",
      "Le flux de mises à jour renvoie la vérification vers une adresse trop longue pour être "
      "lue ; elle n'a pas été suivie.",
      "Der Update-Feed leitet die Prüfung an eine Adresse weiter, die zu lang ist, um gelesen "
      "zu werden; ihr wurde nicht gefolgt."}},
    {Target::Text, &StrRedirectNotAllowed,
     {"The update feed sends the check to an address that is not allowed: %1",
      "Le flux de mises à jour renvoie la vérification vers une adresse qui n'est pas "
      "permise : %1",
      "Der Update-Feed leitet die Prüfung an eine nicht erlaubte Adresse weiter: %1"}},
    {Target::Text, &StrTooManyRedirects,
     {"The update feed sent the check through too many redirects (more than %1); it was "
      "stopped.",
      "Le flux de mises à jour a fait passer la vérification par trop de redirections (plus "
      "de %1) ; elle a été arrêtée.",
      "Der Update-Feed hat die Prüfung über zu viele Umleitungen geschickt (mehr als %1); sie "
      "wurde abgebrochen."}},
    {Target::Text, &StrFeedTooLarge,
     {"The update feed is too large (more than %1 MB); it was not read.",
      "Le flux de mises à jour est trop volumineux (plus de %1 Mo) ; il n'a pas été lu.",
      "Der Update-Feed ist zu groß (mehr als %1 MB); er wurde nicht gelesen."}},
    {Target::Text, &StrFeedNotRss,
     {"The update feed is not an RSS document.",
      "Le flux de mises à jour n'est pas un document RSS.",
      "Der Update-Feed ist kein RSS-Dokument."}},
    {Target::Text, &StrFeedNotWellFormed,
     {"The update feed is not well-formed (line %1: %2).",
      "Le flux de mises à jour est mal formé (ligne %1 : %2).",
      "Der Update-Feed ist fehlerhaft (Zeile %1: %2)."}},
    {Target::Text, &StrFeedEmpty,
     {"The update feed is empty.", "Le flux de mises à jour est vide.",
      "Der Update-Feed ist leer."}},
    {Target::Text, &StrCheckDeadline,
     {"The update check took longer than %1 seconds and was stopped.",
      "La vérification des mises à jour a duré plus de %1 secondes et a été arrêtée.",
      "Die Update-Prüfung hat länger als %1 Sekunden gedauert und wurde abgebrochen."}},
    {Target::Text, &StrNoFeedAddress,
     {"The update checker has no feed address.",
      "La vérification des mises à jour n'a pas d'adresse de flux.",
      "Die Update-Prüfung hat keine Feed-Adresse."}},
    {Target::Text, &StrNetHostNotFound,
     {"The server %1 was not found.", "Le serveur %1 est introuvable.",
      "Der Server %1 wurde nicht gefunden."}},
    {Target::Text, &StrNetRefused,
     {"The server %1 refused the connection.", "Le serveur %1 a refusé la connexion.",
      "Der Server %1 hat die Verbindung abgelehnt."}},
    {Target::Text, &StrNetClosed,
     {"The server %1 closed the connection before it answered.",
      "Le serveur %1 a fermé la connexion avant de répondre.",
      "Der Server %1 hat die Verbindung geschlossen, bevor er antwortete."}},
    {Target::Text, &StrNetTimeout,
     {"The server %1 did not answer in time.", "Le serveur %1 n'a pas répondu à temps.",
      "Der Server %1 hat nicht rechtzeitig geantwortet."}},
    {Target::Text, &StrNetNotSecure,
     {"No secure connection could be made with the server %1.",
      "Aucune connexion sécurisée n'a pu être établie avec le serveur %1.",
      "Mit dem Server %1 konnte keine sichere Verbindung hergestellt werden."}},
    {Target::Text, &StrNetUnreachable,
     {"The network does not reach the server %1.",
      "Le réseau n'atteint pas le serveur %1.",
      "Das Netzwerk erreicht den Server %1 nicht."}},
    {Target::Text, &StrNetHttpError,
     {"The server answered %1 %2 for %3", "Le serveur a répondu %1 %2 pour %3",
      "Der Server antwortete %1 %2 für %3"}},
    {Target::Text, &StrNetOther,
     {"The update feed could not be read at %1 (%2).",
      "Le flux de mises à jour n'a pas pu être lu à %1 (%2).",
      "Der Update-Feed konnte unter %1 nicht gelesen werden (%2)."}},
    {Target::Text, &StrDownloadPageNotOpened,
     {"No web browser could open the download page. Its address is:",
      "Aucun navigateur web n'a pu ouvrir la page de téléchargement. Son adresse est :",
      "Kein Webbrowser konnte die Download-Seite öffnen. Ihre Adresse lautet:"}},
};

// The table's values are UTF-8 literals with accented letters, so they are decoded as UTF-8 and
// not as Latin-1.
QString U(const char* s) { return QString::fromUtf8(s); }

// Applies one row for language `lang` (0, 1 or 2).
void Apply(const Row& r, int lang) {
  // Read before the switch for every row, including rows that build their text some other way.
  const QString v = U(r.value[lang]);
  switch (r.target) {
    case Target::Text:
      *r.text = v;
      break;
    case Target::NotWebConnected:
      *r.text = v + texts::EndOfLine() + U(kNotWebConnectedLine2[lang]);
      break;
    case Target::WarningDowload: {
      const auto& p = kDowloadFragments[lang];
      // Rebuilt from its first fragment every time: nothing is carried over.
      *r.text = U(p[0]) + SetupName + "." + texts::EndOfLine() + U(p[1]) + SetupName + U(p[2]) +
                U(MakerSettings::kProductName) + U(p[3]);
      break;
    }
    case Target::MenuCheckUpdate:
      // No menu item means no caption is set, and the row is skipped without an error.
      if (platform::MenuItem* item = MenuCheckUpdate()) item->SetText(v);
      break;
    case Target::CBUpdAtStart:
      // Each caption row reaches its window through that window's Get accessor, so applying a
      // language touches the preferences dialog, the update dialog and the event log.
      PrefsDlg::Get()->CBUpdAtStart->setText(v);
      break;
    case Target::UpdateDlgTitle:
      UpdateDlg::Get()->setWindowTitle(v);
      break;
    case Target::UpdateDlgPBOk:
      UpdateDlg::Get()->PBOk->setText(v);
      break;
    case Target::UpdateDlgPBYes:
      UpdateDlg::Get()->PBYes->setText(v);
      break;
    case Target::UpdateDlgPBNo:
      UpdateDlg::Get()->PBNo->setText(v);
      break;
    case Target::UpdateDlgPBAbort:
      UpdateDlg::Get()->PBAbort->setText(v);
      break;
    case Target::WEventLogTitle:
      WEventLog::Get()->setWindowTitle(v);
      break;
  }
}

// A function-local static holding the folder set by SetFrameworkFolderForTests; while it holds a
// value, FrameworkFolder returns that value and looks nothing up.
std::optional<platform::FolderItem>& FrameworkFolderOverride() {
  static std::optional<platform::FolderItem> f;
  return f;
}

// The checker's folder beside the executable; null when no reference can be made.
platform::FolderItem FrameworkFolder() {
  if (FrameworkFolderOverride()) return *FrameworkFolderOverride();
  const QString exe = platform::ExecutableFolder();
  // An empty executable folder gives a default FolderItem, which InitSparkle tests with IsNull.
  if (exe.isEmpty()) return {};
  return platform::FolderItem(exe).Child(QStringLiteral("Sparkle.framework"));
}

// The steps of a check; any of them may raise the checker's exception.
void DoCheckUpdate(bool b) {
  // The network is checked first, so without a connection only that message appears and the
  // updater is not called.
  if (!platform::NetworkConnected()) {
    platform::MsgBox(StrNotWebConnected);
    return;
  }
  // Shown before every check, whether an updater exists or not.
  platform::MsgBox(StrWarningForUpdate);
  // An updater must exist as well as the flag: a start-up that the checker's exception
  // interrupted leaves the flag on with no updater, and that is reported like a failed load.
  if (gSparkleOn && Sparkle) {
    // b picks the kind of check: true also shows the checker's messages, false only raises its
    // events.
    if (b)
      Sparkle->checkForUpdates();
    else
      Sparkle->checkForUpdateInformation();
    return;
  }
  App::Get()->GetNetworkInterface();
  platform::MsgBox(StrSparkleInitError);
}

}  // namespace

void InitSparkle() {
  try {
    // Turned on before the steps run; each early return below turns it off again.
    gSparkleOn = true;
    const platform::FolderItem folder = FrameworkFolder();
    if (folder.IsNull()) {
      gSparkleOn = false;
      // This message is a fixed text and does not change with the language.
      platform::MsgBox(QStringLiteral("Nil folder item"));
      return;
    }
    // False when the folder's settings hold no usable feed address; no updater is created in that
    // case.
    if (!SUUpdaterMBS::LoadFramework(folder)) {
      platform::MsgBox(StrSparkleInitError);
      gSparkleOn = false;
      return;
    }
    auto* updater = new TSUUpdater();
    // With a parent, Qt deletes the updater along with the application object; with no application
    // it is deleted only through Sparkle.
    if (QCoreApplication* app = QCoreApplication::instance()) updater->setParent(app);
    // The old updater goes before the new one takes its place, so calling InitSparkle again leaves
    // one updater. Deleting a QObject also takes it off its parent's list of children, so the
    // application will not delete it a second time.
    delete Sparkle;
    Sparkle = updater;
    Sparkle->CheckVersion();
    // A check at start always runs with the checker's own messages, and it comes after the warning
    // text.
    if (CheckAtStart) {
      platform::MsgBox(StrWarningForUpdate);
      Sparkle->checkForUpdates();
    }
    // Reached only when loading succeeded and nothing was raised; the early returns and the catch
    // leave the menu item's visibility as it was.
    if (platform::MenuItem* item = MenuCheckUpdate()) item->SetVisible(gSparkleOn);
  } catch (const NSExceptionMBS& e) {
    // The exception's own text is shown, and whatever start-up had set before the exception stays
    // set.
    platform::MsgBox(e.message());
  }
}

// CheckUpdate reports the checker's exception itself: none reaches this level.
void VerifieMiseAJour() { CheckUpdate(true); }

void CheckUpdate(bool b) {
  try {
    // Any NSExceptionMBS from the network test, the messages or the checker ends here as a message
    // box, so callers of CheckUpdate never see it.
    DoCheckUpdate(b);
  } catch (const NSExceptionMBS& e) {
    platform::MsgBox(e.message());
  }
}

// Writes the same two lines that ReadCheckStartPrefs reads back, in the same order.
void WriteCheckStartPrefs(platform::TextOutputStream& stream) { WriteCheckStartValue(stream, CheckAtStart); }

void ReadCheckStartPrefs(platform::TextInputStream& stream) { CheckAtStart = ReadCheckStartValue(stream); }

// With checkAtStart true this writes the line "CheckAtStart" and then the line "true".
void WriteCheckStartValue(platform::TextOutputStream& stream, bool checkAtStart) {
  stream.WriteLine(QStringLiteral("CheckAtStart"));
  stream.WriteLine(checkAtStart ? QStringLiteral("true") : QStringLiteral("false"));
}

bool ReadCheckStartValue(platform::TextInputStream& stream) {
  // The first line is consumed only to get past it, so a stream with a different label is still
  // read.
  stream.ReadLine();   // the label, not compared
  // Only the exact text "true" gives true; "True", "1" or an empty line all give false.
  return stream.ReadLine() == QLatin1String("true");
}

void SetLangageSparkle() {
  const int32_t lang = SabirBasic::Langage;
  // Any other language number returns before any row is applied, so every text and caption keeps
  // its current value, which is empty before the first call.
  if (lang < 0 || lang > 2) return;
  // Rows are applied in table order, and the download warning takes SetupName as it stands at this
  // moment.
  for (const Row& r : kRows) Apply(r, lang);
}

// Passing an empty optional brings back the normal lookup beside the executable.
void SetFrameworkFolderForTests(const std::optional<platform::FolderItem>& folder) {
  FrameworkFolderOverride() = folder;
}

// Puts every value of this module back to how it was before start-up, and unloads the checker's
// feed address so the next LoadFramework starts from nothing.
void ResetForTests() {
  CheckAtStart = false;
  gSparkleOn = false;
  delete Sparkle;
  Sparkle = nullptr;
  AfficheSiUpToDate = false;
  SetupName.clear();
  StrUrlBase.clear();
  // Caption rows carry no text pointer and are skipped, so the windows keep the captions of the
  // last language applied.
  for (const Row& r : kRows)
    if (r.text) r.text->clear();
  FrameworkFolderOverride().reset();
  SUUpdaterMBS::UnloadForTests();
}

}  // namespace SparkleModule
