// The exchanges with the parameters and scan dialogs, and the two view commands.
#include <QPushButton>
#include <cmath>

#include "app/App.h"
#include "geometry/TEchelle.h"
#include "geometry/TRectDbl.h"
#include "numfields/ContainerNumEdit.h"
#include "numfields/EditNum.h"
#include "numfields/ParamDlg.h"
#include "phasespace/MW.h"
#include "phasespace/ScanDlg.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"

namespace {

// The time step for a pulsation and a number of steps per forcing period.
double StepFor(double omega, int32_t nPas) { return (6.2831853 / omega) / double(nPas); }

bool UsableStep(double step) { return std::isfinite(step) && step > 0.0; }

// The first showing of a dialog has no Cancel button and its OK button centred; every
// later showing has OK at the left and Cancel at the right.
void ArrangeButtons(int32_t dialogWidth, QPushButton* ok, QPushButton* cancel, bool first) {
  if (first) {
    cancel->setVisible(false);
    ok->move(platform::ToInt32(double(dialogWidth - ok->width()) / 2.0), ok->y());
  } else {
    cancel->setVisible(true);
    ok->move(20, ok->y());
    cancel->move(dialogWidth - cancel->width() - 20, cancel->y());
  }
}

}  // namespace

void App::AskParams() {
  ParamDlg* dlg = ParamDlg::Get();
  dlg->Omega = Omega;
  dlg->Epsilon = Epsilon;
  dlg->NPas = NPas;
  dlg->Position = Position;
  dlg->Vitesse = Vitesse;
  dlg->TMax = TMax;
  dlg->VMax = VMax;
  dlg->Vmin = VMin;
  dlg->DotSize = DotSize;
  dlg->DotColor = DotColor;
  dlg->setFocus(Qt::OtherFocusReason);
  ArrangeButtons(dlg->width(), dlg->PBOk, dlg->PBCancel, FirstLaunch);
  FirstLaunch = false;
  dlg->ShowModal();

  bool viewChanged = false;
  if (dlg->IsOk) {
    const double omegaIn = dlg->COmega->EF->Value;
    const double nPasIn = dlg->CPas->EF->Value;
    // A pulsation or a step count that would give no usable time step (an Omega of 0
    // gives an infinite one) is refused and the previous value kept.
    const bool nPasOk = platform::ToInt32(nPasIn) > 0;
    const bool omegaOk = UsableStep(StepFor(omegaIn, nPasOk ? platform::ToInt32(nPasIn) : NPas));

    if (omegaOk) {
      if (Omega != omegaIn) ParamsChanged = true;
      Omega = omegaIn;
    }
    if (Epsilon != dlg->CEpsilon->EF->Value) ParamsChanged = true;
    Epsilon = dlg->CEpsilon->EF->Value;
    if (nPasOk) {
      if (double(NPas) != nPasIn) ParamsChanged = true;
      NPas = platform::ToInt32(nPasIn);
    }
    Pas = StepFor(Omega, NPas);
    Position = dlg->CPosition->EF->Value;
    Vitesse = dlg->CVitesse->EF->Value;
    if (TMax != dlg->CTmax->EF->Value) ParamsChanged = true;
    TMax = dlg->CTmax->EF->Value;
    if (VMax != dlg->CVmax->EF->Value) viewChanged = true;
    VMax = dlg->CVmax->EF->Value;
    if (VMin != dlg->CVMin->EF->Value) viewChanged = true;
    VMin = dlg->CVMin->EF->Value;
    DotSize = platform::ToInt32(dlg->CDotSize->EF->Value);
    DotSizeOnTwo = platform::ToInt32(double(DotSize) / 2.0);
    DotColor = dlg->DotColor;
    if (ParamsChanged) MW::Get()->Clear();
  }

  MW* mw = MW::Get();
  if (ParamsChanged) {
    mw->DoFirstScan();
    viewChanged = false;
  }
  if (viewChanged) {
    // Back to the full view with the new bounds, drawn at once: frame, graduations,
    // legends, axes and the stored points all follow the new scale, so that what is
    // drawn and what the read-out, zoom and shift-clicks compute always agree.
    mw->OriginalWindowIsOn = true;
    if (mw->NbrOfNotedPoints > 0) {
      mw->RedrawData(-3.14159265, 3.14159265, VMin, VMax);
    } else if (mw->UserRect && mw->MyScale) {
      mw->UserRect->Set(-3.14159265, 3.14159265, VMin, VMax);
      mw->MyScale->Set(mw->PixRect, mw->UserRect, false);
    }
  }
  mw->PBScanParams->setEnabled(true);
}

void App::AskScan() {
  ScanDlg* dlg = ScanDlg::Get();
  dlg->NSamples = NSamples;
  ArrangeButtons(dlg->width(), dlg->PBOk, dlg->PBCancel, PremierLancement);
  PremierLancement = false;
  platform::ShowModal(dlg);
  if (dlg->IsOk) NSamples = platform::ToInt32(dlg->CCNSamples->EF->Value);
  MW::Get()->PBScan->setEnabled(true);
}

bool App::_MenuParams_Action() {
  AskParams();
  return true;
}

// Redraws the stored points for the view shown now.
bool App::_MenuRedraw_Action() {
  MW* mw = MW::Get();
  if (mw->MyScale && mw->MyScale->xRect) {
    const TRectDbl& r = *mw->MyScale->xRect;
    mw->RedrawData(r.xMin, r.xMax, r.yMin, r.yMax);
  }
  return true;
}

// Back to the full view: the flag is set even when there is nothing to redraw.
bool App::_MenuBackOriginal_Action() {
  MW* mw = MW::Get();
  mw->OriginalWindowIsOn = true;
  mw->RedrawData(-3.14159265, 3.14159265, VMin, VMax);
  return true;
}
