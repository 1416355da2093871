#pragma once
// The simulation's own texts in the current language.
#include <QString>
#include <cstdint>

// The module's byte stream `SabirTarvelo::stream` (empty for the whole run) is declared
// with its class beside the geometry classes that write and read themselves through it.
#include "geometry/ByteStream.h"

namespace SabirTarvelo {

// Parameters dialog field titles.
extern QString STAskOmegaText;
extern QString STAskEpsilonText;
extern QString STAskPositionText;
extern QString STAskVitesseText;
extern QString STAskTmaxText;
extern QString StrPeriod;
extern QString STAskPasText;
extern QString STAskVmaxText;
extern QString STAskVminText;
extern QString STAskDotSizeText;

// Scan dialog.
extern QString STAskNSamplesText;

// Main window.
extern QString StrNumberOfDotsInMemory;
extern QString STInfos;

// Progress window.
extern QString StrProgressTrajetory;
extern QString StrScanningState;
extern QString StrNowYouCan;
extern QString StrOneTrajLeft;    // three lines
extern QString StrScanLeft;       // four lines

// Contextual menu of the canvas.
extern QString StrZoomOn;
extern QString StrZoomOnAndScan;
extern QString StrZoomOff;

// Picture save dialog and messages.
extern QString mSaveTitle;
extern QString mSavePrompt;
extern QString StrNoPrinter;

// Shown nowhere.
extern QString STAskXmaxText;
extern QString STAskXminText;
// Run outcomes: a run stopped by the user, a state that left the finite numbers.
extern QString StrRunStopped;
extern QString StrNotFinite;
extern QString StrNotFiniteScan;
extern QString StrZoomTooDeep;
// The information line after a run that ended before its final time (QString::arg
// placeholders): the first trajectory, the trajectories added since, a scan.
extern QString StrLineTrajStopped;
extern QString StrLineTrajOutOfMemory;
extern QString StrLineTrajNotFinite;
extern QString StrLineAddedStopped;
extern QString StrLineAddedOutOfMemory;
extern QString StrLineAddedNotFinite;
extern QString StrLineScanStopped;
extern QString StrLineScanOutOfMemory;
extern QString StrLineScanNotFinite;

// Parameters dialog: the velocity bounds out of order.
extern QString StrVMaxAboveVMin;

// Captions written straight into windows and menu items (not module properties).
enum class Caption {
  ParamDlgTitle,    // title of ParamDlg, also copied to MW.PBParams
  GBPhysic,         // ParamDlg.GBPhysic
  GBNumeric,        // ParamDlg.GBNumeric
  GBGraphic,        // ParamDlg.GBGraphic
  PBScan,           // MW.PBScan
  PBScanParams,     // MW.PBScanParams, also copied to the title of ScanDlg
  MonitorTitle,     // title of Monitor
  MenuPrint,
  MenuSavePict,
  MenuRedraw,
};
// The caption for language 0 or 1; a null QString for any other language.
QString CaptionText(Caption c, int32_t langage);

// The language the texts above were last filled in (0 or 1), -1 before the first time.
int32_t TextsLangage();
// The value that `text`, one of the information line's words above (StrLine…, by
// reference), has in `langage`, whatever language the texts are in now: for words added
// to a line written earlier, which keeps its language. `text` as it stands for a language
// other than 0 or 1, or a string that is not one of those words.
QString InLangage(const QString& text, int32_t langage);

// Fills the texts for SabirBasic::Langage (0 or 1; other values change no text) and
// writes the language-dependent captions of the simulation's windows and menu items.
void SetParamsLangage();

// Tests: every text back to empty, as at program start.
void ResetForTests();

}  // namespace SabirTarvelo
