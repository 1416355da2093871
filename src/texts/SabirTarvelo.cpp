#include "texts/SabirTarvelo.h"

#include "app/MenuAccessors.h"
#include "texts/LangTable.h"
#include "numfields/ParamDlg.h"
#include "phasespace/MW.h"
#include "phasespace/Monitor.h"
#include "phasespace/ScanDlg.h"
#include "texts/SabirBasic.h"

namespace SabirTarvelo {

QString STAskOmegaText;
QString STAskEpsilonText;
QString STAskPositionText;
QString STAskVitesseText;
QString STAskTmaxText;
QString StrPeriod;
QString STAskPasText;
QString STAskVmaxText;
QString STAskVminText;
QString STAskDotSizeText;
QString STAskNSamplesText;
QString StrNumberOfDotsInMemory;
QString STInfos;
QString StrProgressTrajetory;
QString StrScanningState;
QString StrNowYouCan;
QString StrOneTrajLeft;
QString StrScanLeft;
QString StrZoomOn;
QString StrZoomOnAndScan;
QString StrZoomOff;
QString mSaveTitle;
QString mSavePrompt;
QString StrNoPrinter;
QString STAskXmaxText;
QString STAskXminText;
QString StrVMaxAboveVMin;
QString StrRunStopped;
QString StrNotFinite;
QString StrNotFiniteScan;
QString StrZoomTooDeep;
QString StrLineTrajStopped;
QString StrLineTrajOutOfMemory;
QString StrLineTrajNotFinite;
QString StrLineAddedStopped;
QString StrLineAddedOutOfMemory;
QString StrLineAddedNotFinite;
QString StrLineScanStopped;
QString StrLineScanOutOfMemory;
QString StrLineScanNotFinite;

namespace {

// The language the texts were last filled in; -1 before any.
int32_t textsLangage = -1;

using texts::TextRow;

// The field titles the parameters dialog copies when it opens: assigned before the
// dialog is first made, so that its opening finds them.
const TextRow kFieldTitles[] = {
    {&STAskOmegaText, "f    ", "f    "},
    {&STAskEpsilonText, "Epsilon", "Epsilon"},
    {&STAskPasText, "Steps per period", "Pas par période"},
    {&STAskPositionText, "X at t = 0", "X à t = 0"},
    {&STAskVitesseText, "dX/dt at t = 0", "dX/dt à t = 0"},
};

const TextRow kTexts[] = {
    {&STAskTmaxText, "Final time", "Temps final"},
    {&StrPeriod, "(Periods)", "(Périodes)"},
    {&STAskXmaxText, "X maxi", "X maxi"},
    {&STAskXminText, "X mini", "X mini"},
    {&STInfos, " periods, step = ", " périodes, pas = "},
    {&StrNoPrinter, "No printer connected", "Pas d'imprimante connectée"},
    {&STAskVmaxText, "dX/dt max", "dX/dt max"},
    {&STAskVminText, "dX/dt min", "dX/dt min"},
    {&STAskNSamplesText, "Number of samples", "Nombre d'échantillons"},
    {&mSavePrompt, "Choose the savegard name...", "Donnez le nom de la sauvegarde..."},
    {&mSaveTitle, "Picture save", "Sauvegarde de l'image"},
    {&STAskDotSizeText, "Points size", "Taille des points"},
    {&StrNumberOfDotsInMemory, "Number of points in memory = ", "Nombre de points en mémore = "},
};

// The progress window's texts and the canvas's contextual menu.
const TextRow kProgressTexts[] = {
    {&StrProgressTrajetory, "    Trajectory calculation...", "    Calcul d'une trajectoire..."},
    {&StrNowYouCan, "Now you can: ", "Maintenant vous pouvez: "},
    {&StrScanningState, "    Scanning of the phase space...", "    Balayage de l'espace des phases..."},
    {&StrRunStopped, "Stopped: the points computed so far are kept.",
     "Arrêté : les points calculés jusqu'ici sont conservés."},
    {&StrNotFinite, "The trajectory left the finite numbers: it was stopped at that point.",
     "La trajectoire est sortie des nombres finis : elle a été arrêtée à ce point."},
    {&StrNotFiniteScan,
     "Some trajectories of the scan left the finite numbers: each was stopped at that point, the "
     "others ran to the end.",
     "Des trajectoires du balayage sont sorties des nombres finis : chacune a été arrêtée à ce "
     "point, les autres sont allées jusqu'au bout."},
    {&StrZoomTooDeep,
     "This rectangle is too small to be drawn: its edges would no longer have values of their "
     "own. The view stays as it is.",
     "Ce rectangle est trop petit pour être dessiné : ses bords n'auraient plus de valeurs "
     "propres. La vue reste telle quelle."},
};

// What the information line adds after a run that ended before its final time: %1 is
// the period reached (as the progress window's Tn), or the trajectories that ran to
// the end; %2 the trajectories of the scan, or the period the last added one reached.
// Kept short: all of them at once, with the longest numbers, after a scan's line at a
// deep zoom, still show whole above the canvas.
const TextRow kLineEnds[] = {
    {&StrLineTrajStopped, " — Stopped at period %1.", " — Arrêt à la période %1."},
    {&StrLineTrajOutOfMemory, " — Out of memory at period %1.", " — Mémoire insuffisante à la période %1."},
    {&StrLineTrajNotFinite, " — Left the finite numbers at period %1.",
     " — Sortie des nombres finis à la période %1."},
    {&StrLineAddedStopped, " — Added ones cut short: %1, the last stopped at period %2.",
     " — Ajoutées interrompues : %1, la dernière arrêtée à la période %2."},
    {&StrLineAddedOutOfMemory, " — Added ones cut short: %1, the last out of memory at period %2.",
     " — Ajoutées interrompues : %1, la dernière faute de mémoire à la période %2."},
    {&StrLineAddedNotFinite, " — Added ones cut short: %1, the last left the finite numbers at period %2.",
     " — Ajoutées interrompues : %1, la dernière sortie des nombres finis à la période %2."},
    {&StrLineScanStopped, " — Stopped: %1 of %2 done.", " — Arrêt : %1 sur %2 terminées."},
    {&StrLineScanOutOfMemory, " — Out of memory: %1 of %2 done.", " — Mémoire insuffisante : %1 sur %2 terminées."},
    {&StrLineScanNotFinite, " — %1 of %2 left the finite numbers.", " — %1 sur %2 sorties des nombres finis."},
};

const TextRow kZoomTexts[] = {
    {&StrZoomOn, "Zoom to selected rectangle", "Zoomer dans le rectangle sélectionné"},
    {&StrZoomOnAndScan, "Zoom to and scan the selected rectangle",
     "Zoomer dans le rectangle sélectionné et effectuer un balayage"},
    {&StrZoomOff, "Back to original window", "Retour à la fenêtre originelle"},
};

// Advice after one trajectory.
const texts::LinesRow kOneTrajLeft[] = {
    {"- Maj+Click in the phase space to define new initial conditions.",
     "- Maj+Cliquer dans l'espace des phases pour définir d'autres conditions initiales."},
    {"- After the choice of the number of samples for scanning, scan the phase space.",
     "- Après avoir choisi le nombre d'échantillons du balayage, balayer l'espace des phases."},
    {"- Select with the mouse a new domain of the phase space (See the doc).",
     "- Sélectionner avec la souris un nouveau domaine de l'espace des phases (Voir la doc)."},
};

// Advice after a scan.
const texts::LinesRow kScanLeft[] = {
    {"- Maj+Click in the pase space to define new initial conditions.",
     "- Maj+Cliquer dans l'espace des phases pour définir d'autres conditions initiales."},
    {"- Change the number of samples for scanning.",
     "- Modifier le nombre d'échantillons du balayage."},
    {"- Scan the phase space.", "- Balayer l'espace des phases."},
    {"- Select with the mouse a new domain of the phase space (See the doc).",
     "- Sélectionner avec la souris un autre domaine de l'espace des phases (Voir la doc)."},
};

// What the parameters dialog says when its values do not fit together.
const TextRow kParamMessages[] = {
    {&StrVMaxAboveVMin, "dX/dt max must be greater than dX/dt min",
     "dX/dt max doit être supérieur à dX/dt min"},
};

const texts::CaptionRow<Caption> kCaptions[] = {
    {Caption::ParamDlgTitle, "Parameters", "Paramètres"},
    {Caption::GBPhysic, "Physical parameters", "Paramètres physiques"},
    {Caption::GBNumeric, "Numerical parameters", "Paramètres numériques"},
    {Caption::GBGraphic, "Graphical parameters", "Paramètres graphiques"},
    {Caption::PBScan, "Scan", "Balayage"},
    {Caption::PBScanParams, "Scan parameters", "Paramètres de balayage"},
    {Caption::MonitorTitle, "Progress...", "Avancement..."},
    {Caption::MenuPrint, "Print", "Imprimer"},
    {Caption::MenuSavePict, "Save Picture", "Enregistrer l'image"},
    {Caption::MenuRedraw, "Refresh drawing", "Raffraichir le dessin"},
};

// ---------------------------------------------------------------------------------------
// Window captions. Each accessor makes its window, hidden,
// on first use: for languages 0 and 1 the first run makes the parameters dialog, then the
// progress window, then the scan dialog; for any other language the parameters dialog,
// the scan dialog, then the progress window.
void CaptionParamDlgTitle(int32_t lang) {
  ParamDlg::Get()->setWindowTitle(CaptionText(Caption::ParamDlgTitle, lang));
}
void CaptionMainWindowButtons(int32_t lang) {
  MW::Get()->PBScan->setText(CaptionText(Caption::PBScan, lang));
  MW::Get()->PBScanParams->setText(CaptionText(Caption::PBScanParams, lang));
}
void CaptionParamDlgGroups(int32_t lang) {
  ParamDlg::Get()->GBPhysic->setTitle(CaptionText(Caption::GBPhysic, lang));
  ParamDlg::Get()->GBNumeric->setTitle(CaptionText(Caption::GBNumeric, lang));
  ParamDlg::Get()->GBGraphic->setTitle(CaptionText(Caption::GBGraphic, lang));
}
void CaptionMonitorTitle(int32_t lang) {
  Monitor::Get()->setWindowTitle(CaptionText(Caption::MonitorTitle, lang));
}
// Whatever the language, in this order.
void CaptionButtonsAndCopies() {
  ParamDlg::Get()->PBOk->setText(SabirBasic::StrOk);
  ParamDlg::Get()->PBCancel->setText(SabirBasic::StrCancel);
  MW::Get()->PBParams->setText(ParamDlg::Get()->windowTitle());
  ScanDlg* scan = ScanDlg::Get();   // made before the caption is read
  scan->setWindowTitle(MW::Get()->PBScanParams->text());
  scan->PBOk->setText(SabirBasic::StrOk);
  scan->PBCancel->setText(SabirBasic::StrCancel);
  Monitor::Get()->PBOk->setText(SabirBasic::StrOk);
}
// ---------------------------------------------------------------------------------------

}  // namespace

QString CaptionText(Caption c, int32_t langage) {
  return texts::FindCaption(kCaptions, c, langage);
}

int32_t TextsLangage() { return textsLangage; }

QString InLangage(const QString& text, int32_t langage) {
  if (!texts::IsKnownLangage(langage)) return text;
  const texts::TextRow* row = texts::FindRow(kLineEnds, &text);
  return row ? texts::Pick(row->english, row->french, langage) : text;
}

void SetParamsLangage() {
  const int32_t lang = SabirBasic::Langage;
  if (texts::IsKnownLangage(lang)) {
    texts::Assign(kFieldTitles, lang);
    CaptionParamDlgTitle(lang);
    texts::Assign(kTexts, lang);
    MenuPrint()->SetText(CaptionText(Caption::MenuPrint, lang));
    MenuSavePict()->SetText(CaptionText(Caption::MenuSavePict, lang));
    CaptionMainWindowButtons(lang);
    CaptionParamDlgGroups(lang);
    CaptionMonitorTitle(lang);
    texts::Assign(kProgressTexts, lang);
    // Rebuilt from their first line on every run, never appended to.
    StrOneTrajLeft = texts::JoinLines(kOneTrajLeft, lang);
    StrScanLeft = texts::JoinLines(kScanLeft, lang);
    texts::Assign(kZoomTexts, lang);
    texts::Assign(kLineEnds, lang);
    MenuRedraw()->SetText(CaptionText(Caption::MenuRedraw, lang));
    MenuBackOriginal()->SetText(StrZoomOff);   // the contextual menu's text, just assigned
    texts::Assign(kParamMessages, lang);
    textsLangage = lang;
  }
  CaptionButtonsAndCopies();
}

void ResetForTests() {
  texts::Clear(kFieldTitles);
  texts::Clear(kTexts);
  texts::Clear(kProgressTexts);
  texts::Clear(kZoomTexts);
  texts::Clear(kLineEnds);
  texts::Clear(kParamMessages);
  StrOneTrajLeft.clear();
  StrScanLeft.clear();
  textsLangage = -1;
  stream.reset();
}

}  // namespace SabirTarvelo
