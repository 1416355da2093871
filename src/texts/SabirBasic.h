#pragma once
// General texts of the user interface in the current language, the language index, and
// the message-box answer codes and standard control heights. Every text is empty and every
// constant 0 until SetLangage first runs; readers take a value at the moment they use it.
#include <QString>
#include <cstdint>

namespace SabirBasic {

// State.
extern int32_t Langage;       // 0 English, 1 French (the update texts also know 2)
extern bool PaperScaling;     // shows the screen-calibration controls of the preferences

// Preferences dialog.
extern QString PrefsDlgTitle;
extern QString STLangageText;
extern QString AutomaticLangage;
extern QString EnglishLangage;
extern QString FrenchLangage;
extern QString STOrientationText;
extern QString CBOrientationPortrait;
extern QString CBOrientationLandscape;
extern QString GBScalingCaption;
extern QString STAskLenghtText;
extern QString MMUnits;
extern QString InchesUnits;
extern QString InMMUnits;
extern QString InInchesUnits;

// About box.
extern QString AboutDlgTitle;
extern QString STVersionText;
extern QString STLocalIPText;
extern QString STUpdateText;
extern QString AboutStr;          // five lines

// Help.
extern QString HelpFileName;
extern QString UnableToOpenFile;
extern QString LookFileOnTheWeb;

// Messages.
extern QString StrDestDoesNotExistError;
extern QString StrFileNotFound;
extern QString StrAccessDenied;
extern QString StrNotEnoughMemory;
extern QString StrFileInUse;
extern QString StrInvalidName;
// Shown when a write of the preferences lost its new content before it could replace
// the file: the values stay in effect and are saved by the next write.
extern QString StrPrefsNotSaved;
extern QString UnKnownError;
extern QString ReadFileError;
extern QString WriteFileError;
extern QString Warning;
extern QString LastWarningBeforeLiving;
extern QString StrEditNumMax;
extern QString StrEditNumMin;

// Answer words and start texts.
extern QString StrOk;
extern QString StrCancel;
extern QString StrYes;
extern QString StrNo;
extern QString StrAbort;
extern QString StrRetry;
extern QString StrIgnore;
extern QString StrWelcome;
extern QString StrToStart;
extern QString StrUntitled;
// Shown when the help document is there but no program opens PDF files.
extern QString StrNoPdfViewer;
// Follows StrNoPdfViewer's line: the document's full path comes on the next line.
extern QString StrHelpFileIsHere;
// Shown when the help's web copy could not be opened either; its address follows.
extern QString StrWebCopyNotOpened;
// Shown when the page left no room to print in.
extern QString StrEmptyPrintableArea;

// The same in every language (rewritten on every switch).
extern QString WebFolder;
extern QString URLHelpFileName;
extern QString QuorvSiteURL;
extern QString QuorvSiteMail;
extern QString STCopyrightText;

// Constants.
extern int32_t OKPressed;
extern int32_t CancelPressed;
extern int32_t AbortPressed;
extern int32_t RetryPressed;
extern int32_t IgnorePressed;
extern int32_t YesPressed;
extern int32_t NoPressed;
extern int32_t PBLinuxHeight;
extern int32_t PBStandardHeight;
extern int32_t ProgBarLinuxHeight;
extern int32_t ProgBarStandardHeight;
extern int32_t PBHeight;
extern int32_t ProgBarHeight;

// Captions written straight into menu items and windows (not module properties).
enum class Caption {
  FichierMenu,       // the File menu
  FilePrtOptions,    // the page-setup item
  EditMenu,          // the Edit menu
  AideMenu,          // the Help menu
  AidePreferences,   // the Preferences item
  AideHelp,          // the Help item
  MenuOpenRecent,    // the recent-files submenu's entry in the File menu
  ToolsTitle,        // the tool palette's title
};
// The caption for language 0 or 1; a null QString for any other language.
QString CaptionText(Caption c, int32_t langage);
// The About item's text: AboutDlgTitle + the product's name + "...".
QString AboutItemText();
// The contact name shown on the about box's mail label.
QString ContactName();

// Puts the whole interface into the language `Langage`. Any value other than 0 and 1
// rewrites the fixed values and the constants and leaves every per-language text alone.
void SetLangage();

// Tests: back to the state at program start (texts empty, constants 0, Langage 0).
void ResetForTests();

}  // namespace SabirBasic
