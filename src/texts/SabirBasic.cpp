/*
 * Puts the program's general interface texts into the language held in Langage. SetLangage fills
 * the global strings from the {target, English, French} tables and rebuilds the values that do not
 * depend on the language from MakerSettings. It writes menu and window captions through accessors
 * that may make their windows, then sets the answer codes and heights and hands on to SabirTarvelo
 * and SparkleModule. Order matters: the table assignment comes before any caption that copies one
 * of its strings. ResetForTests brings the strings and constants back to their start values but
 * leaves the widgets alone.
 */
#include "texts/SabirBasic.h"

#include "app/MenuAccessors.h"
#include "texts/LangTable.h"
#include "texts/MakerSettings.h"
#include "texts/SabirTarvelo.h"
#include "numfields/PrefsDlg.h"
#include "phasespace/Tools.h"
#include "platform/QtTexts.h"
#include "update/AboutDlg.h"
#include "update/SparkleModule.h"

namespace SabirBasic {

int32_t Langage = 0;
bool PaperScaling = false;

QString PrefsDlgTitle;
QString STLangageText;
QString AutomaticLangage;
QString EnglishLangage;
QString FrenchLangage;
QString STOrientationText;
QString CBOrientationPortrait;
QString CBOrientationLandscape;
QString GBScalingCaption;
QString STAskLenghtText;
QString MMUnits;
QString InchesUnits;
QString InMMUnits;
QString InInchesUnits;

QString AboutDlgTitle;
QString STVersionText;
QString STLocalIPText;
QString STUpdateText;
QString AboutStr;

QString HelpFileName;
QString UnableToOpenFile;
QString LookFileOnTheWeb;

QString StrDestDoesNotExistError;
QString StrFileNotFound;
QString StrAccessDenied;
QString StrNotEnoughMemory;
QString StrFileInUse;
QString StrInvalidName;
QString StrPrefsNotSaved;
QString UnKnownError;
QString ReadFileError;
QString WriteFileError;
QString Warning;
QString LastWarningBeforeLiving;
QString StrEditNumMax;
QString StrEditNumMin;

QString StrOk;
QString StrCancel;
QString StrYes;
QString StrNo;
QString StrAbort;
QString StrRetry;
QString StrIgnore;
QString StrWelcome;
QString StrToStart;
QString StrUntitled;
QString StrNoPdfViewer;
QString StrHelpFileIsHere;
QString StrWebCopyNotOpened;
QString StrEmptyPrintableArea;

QString WebFolder;
QString URLHelpFileName;
QString QuorvSiteURL;
QString QuorvSiteMail;
QString STCopyrightText;

int32_t OKPressed = 0;
int32_t CancelPressed = 0;
int32_t AbortPressed = 0;
int32_t RetryPressed = 0;
int32_t IgnorePressed = 0;
int32_t YesPressed = 0;
int32_t NoPressed = 0;
int32_t PBLinuxHeight = 0;
int32_t PBStandardHeight = 0;
int32_t ProgBarLinuxHeight = 0;
int32_t ProgBarStandardHeight = 0;
int32_t PBHeight = 0;
int32_t ProgBarHeight = 0;

namespace {

using texts::TextRow;

// The per-language texts that are plain values ({property, English, French}).
const TextRow kTexts[] = {
    {&PrefsDlgTitle, "Preferences", "Préférences"},
    {&STLangageText, "Langage choice", "Choix du langage"},
    {&AutomaticLangage, "Automatic", "Automatique"},
    {&EnglishLangage, "English", "Anglais"},
    {&FrenchLangage, "French", "Français"},
    {&STOrientationText, "Paper orientation", "Orientation du papier"},
    {&CBOrientationPortrait, "Portrait", "Portrait"},
    {&CBOrientationLandscape, "Landscape", "Paysage"},
    {&GBScalingCaption, "Screen calibration", "Étalonnage de l'écran"},
    {&STAskLenghtText, "Set the red stroke length", "Donnez la longueur du trait rouge"},
    {&MMUnits, "mm", "mm"},
    {&InchesUnits, "inches", "pouces"},
    {&InMMUnits, "(in mm)", "(en mm)"},
    {&InInchesUnits, "(in inches)", "(en pouces)"},
    {&AboutDlgTitle, "About ", "À propos de "},
    {&STVersionText, "Version ", "Version "},
    {&STLocalIPText, "Local IP adress", "Adresse IP locale"},
    {&STUpdateText, "For updates, visit the site:", "Pour les mises à jour visiter le site:"},
    {&UnableToOpenFile, "Unable to find file ", "Impossible de trouver le fichier "},
    {&LookFileOnTheWeb, "Try to locate the file on the web.", "Essai pour localiser le fichier sur le web."},
    {&StrDestDoesNotExistError, "Destination does not exist", "La destination n'existe pas"},
    {&StrFileNotFound, "File not found", "Fichier introuvable"},
    {&StrAccessDenied, "Access denied. Adjust your access right in folder ", "Accès non autorisé. Ajuster vos droits d'accés dans le répertoire "},
    {&StrNotEnoughMemory, "Out of memory", "Mémoire insuffisante"},
    {&StrFileInUse, "File in use", "Fichier en cours d'utilisation"},
    {&StrInvalidName, "Invalid name", "Nom invalide"},
    {&StrPrefsNotSaved,
     "The preferences could not be saved: the file being written was removed before it was complete. "
     "They are still in effect; open Preferences and press Ok to save them.",
     "Les préférences n'ont pas pu être enregistrées : le fichier en cours d'écriture a été supprimé "
     "avant d'être complet. Elles restent en vigueur ; ouvrez Préférences et cliquez sur Ok pour les enregistrer."},
    {&UnKnownError, "Unknown error I/O ", "Erreur inconnue E/S "},
    {&ReadFileError, "Read error.", "Erreur de lecture."},
    {&WriteFileError, "Write error.", "Erreur d'écriture."},
    {&Warning, "Warning", "Attention"},
    {&LastWarningBeforeLiving, "Do you want to save your changes ?", "Voulez-vous enregistrer vos modifications ?"},
    {&StrEditNumMax, "This value should be less than ", "Cette valeur doit être inférieure à "},
    {&StrEditNumMin, "This value should be greater than ", "Cette valeur doit être supérieure à "},
    {&StrOk, "Ok", "Ok"},
    {&StrCancel, "Cancel", "Annuler"},
    {&StrYes, "Yes", "Oui"},
    {&StrNo, "No", "Non"},
    {&StrAbort, "Abort", "Abandonner"},
    {&StrRetry, "Retry", "Réessayer"},
    {&StrIgnore, "Ignore", "Ignorer"},
    {&StrWelcome, "Wellcome in", "Bienvenue dans"},
    {&StrToStart, "Click in the window to start...", "Cliquez dans la fenêtre pour démarrer..."},
    {&StrUntitled, "Untitled.jpg", "Sans_Titre.jpg"},
    {&StrNoPdfViewer, "No PDF viewer was found to open the help file ", "Aucun lecteur PDF n'a été trouvé pour ouvrir le fichier d'aide "},
    {&StrHelpFileIsHere, "It is on this computer, to open with a program of your choice:", "Il se trouve sur cet ordinateur, à ouvrir avec le programme de votre choix :"},
    {&StrWebCopyNotOpened, "No web browser could open the help on the web either. Its address is:", "Aucun navigateur web n'a pu ouvrir non plus l'aide sur le web. Son adresse est :"},
    {&StrEmptyPrintableArea, "The printable area of this page is empty: nothing was printed.", "La zone imprimable de cette page est vide : rien n'a été imprimé."},
};

// The description of the about box, line by line.
const texts::LinesRow kAboutLines[] = {
    {"     Tarvelo is an application for the study of the forced modified Duffing osillator.",
     "     Tarvelo est une application pour l'\u00e9tude des osillations forc\u00e9es du pendule de Duffing."},
    {"     Type F1 for access", "     Tapez F1 fpour acc\u00e9der"},
    {"to the help file.", "au fichier d'aide."},
    {"     Modificaion date: January 14 2012", "     Date de modification: 14 janvier 2012"},
    {"     Creation date     : October 6 2008",
     "     Date de cr\u00e9ation       : 6 octobre 2008"},
};

// The help file name is built as head + product name + tail, with the tail chosen by the language
// index. For language 1 that gives "MacHelp" + the product's name + "French.pdf". The tail table
// is indexed only inside the known-language branch, so the index is always 0 or 1.
const char kHelpHead[] = "MacHelp";
const char* const kHelpTail[2] = {"English.pdf", "French.pdf"};

// FindCaption searches these rows in order. A Caption with no row here, or a language other than 0
// or 1, gives a null QString.
const texts::CaptionRow<Caption> kCaptions[] = {
    {Caption::FichierMenu, "&File", "&Fichier"},
    {Caption::FilePrtOptions, "Printer options...", "Mise en page..."},
    {Caption::EditMenu, "Edit", "\u00c9dition"},
    {Caption::AideMenu, "Help", "Aide"},
    {Caption::AidePreferences, "Preferences...", "Pr\u00e9f\u00e9rences..."},
    {Caption::AideHelp, "Tarvelo help...", "Aide de Tarvelo..."},
    {Caption::MenuOpenRecent, "Open recents(s)...", "Ouvrir r\u00e9cents(s)..."},
    {Caption::ToolsTitle, "Tools", "Outils"},
};

// Items are reached through their global accessors every time: the menu bar may have
// been rebuilt since the last switch.
void SetMenuCaptions(int32_t lang) {
  FichierMenu()->SetText(CaptionText(Caption::FichierMenu, lang));
  FilePrtOptions()->SetText(CaptionText(Caption::FilePrtOptions, lang));
  EditMenu()->SetText(CaptionText(Caption::EditMenu, lang));
  AideMenu()->SetText(CaptionText(Caption::AideMenu, lang));
  // AboutItemText reads AboutDlgTitle. This works only because SetLangage assigns kTexts before it
  // calls SetMenuCaptions.
  AideApropos()->SetText(AboutItemText());
  AidePreferences()->SetText(CaptionText(Caption::AidePreferences, lang));
  AideHelp()->SetText(CaptionText(Caption::AideHelp, lang));
  MenuOpenRecent()->SetText(CaptionText(Caption::MenuOpenRecent, lang));
}

// ---------------------------------------------------------------------------------------
// Window captions. Each accessor makes its window, hidden, on first use.
void CaptionAboutMailLabel() {
  // This is called for every language, so the first SetLangage always makes the about dialog, even
  // when no language texts are set.
  AboutDlg::Get()->STmailName->setText(ContactName());
}
void CaptionToolsTitle(int32_t lang) {
  // This is reached only for languages 0 and 1, so for any other value the tools window is neither
  // made nor renamed here.
  Tools::Get()->setWindowTitle(CaptionText(Caption::ToolsTitle, lang));
}
// Whatever the language: a dialog already shown takes its new captions at once.
void CaptionPrefsButtons() {
  // StrOk and StrCancel are read as they stand now. If Langage is neither 0 nor 1 on the first
  // call, kTexts was never assigned and both buttons get empty text.
  PrefsDlg::Get()->PBOk->setText(StrOk);
  PrefsDlg::Get()->PBCancel->setText(StrCancel);
}
// ---------------------------------------------------------------------------------------

}  // namespace

// This is a linear search of kCaptions and builds a fresh QString on each call; nothing is cached.
QString CaptionText(Caption c, int32_t langage) {
  return texts::FindCaption(kCaptions, c, langage);
}

QString AboutItemText() {
  // In English this gives "About " + the product's name + "...". Before any language is applied,
  // AboutDlgTitle is empty and the result starts with the product's name.
  return AboutDlgTitle + QString::fromUtf8(MakerSettings::kProductName) + "...";
}

void SetLangage() {
  // The root has no trailing slash, so each path joined to it below starts with "/".
  const QString siteRoot = QString::fromUtf8(MakerSettings::kSiteRoot);

  // Values that are the same in every language.
  QuorvSiteMail = QString::fromUtf8(MakerSettings::kMailLink);
  WebFolder = QString::fromUtf8(MakerSettings::kProductName);
  // HelpFileName is reset to the bare head on every call before the += below. Without this reset,
  // repeated switches would append one suffix after another. For an unknown language it stays just
  // the head.
  HelpFileName = QString::fromUtf8(kHelpHead);
  // For example, root + "/Contents/" + the product's name + "/MacHelp". StrUrlBase below shares
  // the same folder but ends with "/".
  URLHelpFileName = siteRoot + "/Contents/" + WebFolder + "/MacHelp";
  SparkleModule::StrUrlBase = siteRoot + "/Contents/" + WebFolder + "/";
  QuorvSiteURL = siteRoot + "/index.html";
  CaptionAboutMailLabel();
  STCopyrightText = QString::fromUtf8(MakerSettings::kCopyrightLine);

  // Langage is read once, so the whole call works with one value even if it changes during a
  // window's creation.
  const int32_t lang = Langage;
  if (texts::IsKnownLangage(lang)) {
    texts::Assign(kTexts, lang);   // AboutDlgTitle first: the About item is built from it
    SetMenuCaptions(lang);
    // This appends to the head written above, for example head + product name + "English.pdf" when
    // lang is 0.
    HelpFileName += QString::fromUtf8(MakerSettings::kProductName) + kHelpTail[lang];
    // Rebuilt from its first line on every run: nothing carries over from before.
    AboutStr = texts::JoinLines(kAboutLines, lang);
    CaptionToolsTitle(lang);
  }
  // The windows that Qt draws for the program speak its language too.
  platform::UseQtTexts(lang == 1 ? QStringLiteral("fr") : QString());

  // These constants are rewritten on every call, whatever the language. Until the first call they
  // are 0, and ResetForTests sets them back to 0.
  OKPressed = 1;
  CancelPressed = 2;
  AbortPressed = 3;
  RetryPressed = 4;
  IgnorePressed = 5;
  YesPressed = 6;
  NoPressed = 7;
  PBLinuxHeight = 25;
  PBStandardHeight = 20;
  ProgBarLinuxHeight = 28;
  ProgBarStandardHeight = 20;

  // This comes after the table assignment so that the preferences buttons take the StrOk and
  // StrCancel of the new language. It also makes the preferences dialog on first use.
  CaptionPrefsButtons();

  // SetParamsLangage reads SabirBasic::Langage and StrOk/StrCancel itself, so it must follow the
  // assignments above. It may make the parameters, progress and scan windows.
  SabirTarvelo::SetParamsLangage();

  // Both heights are set to the same value as the standard constants, not the Linux ones. They are
  // written after the parameter texts, so any earlier reader sees 0 or the previous value.
  PBHeight = 20;
  ProgBarHeight = 20;

  // This runs last. SparkleModule::StrUrlBase was already rebuilt above for this call.
  SparkleModule::SetLangageSparkle();
}

// Only strings and numbers are reset here. Menu items and windows keep the captions they were last
// given, and SparkleModule::StrUrlBase keeps its value.
void ResetForTests() {
  texts::Clear(kTexts);
  for (QString* t : {&AboutStr, &HelpFileName, &WebFolder, &URLHelpFileName, &QuorvSiteURL,
                     &QuorvSiteMail, &STCopyrightText})
    t->clear();
  for (int32_t* c : {&OKPressed, &CancelPressed, &AbortPressed, &RetryPressed, &IgnorePressed,
                     &YesPressed, &NoPressed, &PBLinuxHeight, &PBStandardHeight,
                     &ProgBarLinuxHeight, &ProgBarStandardHeight, &PBHeight, &ProgBarHeight})
    *c = 0;
  // This sets Langage back to English (0), so the next SetLangage fills the English texts unless a
  // test sets Langage first.
  Langage = 0;
  PaperScaling = false;
  // Passing an empty name returns the Qt-drawn windows to their default texts, matching what
  // SetLangage passes for any language but French.
  platform::UseQtTexts(QString());
}

// This is read from MakerSettings on each call, so it is the same in every language and needs no
// SetLangage.
QString ContactName() { return QString::fromUtf8(MakerSettings::kContactName); }

}  // namespace SabirBasic
