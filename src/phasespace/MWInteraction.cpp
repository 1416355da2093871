// The main window's interaction: mouse read-out, rectangle selection, shift-click
// trajectories, the key that drops a selection and the contextual zoom.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/App.h"
#include "app/BundleResources.h"
#include "geometry/Math.h"
#include "geometry/TEchelle.h"
#include "geometry/TPt.h"
#include "geometry/TPtDbl.h"
#include "geometry/TRect.h"
#include "geometry/TRectDbl.h"
#include "phasespace/MW.h"
#include "phasespace/MWCommon.h"
#include "phasespace/Monitor.h"
#include "platform/Menu.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "platform/Yield.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

using platform::ToInt32;

using phasespace::kPi;
using phasespace::SetItemVisible;

namespace {
// Grey outlines a finished selection, which follows the pointer; blue outlines one still being
// dragged.
const QColor kGrey(0xCC, 0xCC, 0xCC);
const QColor kBlue(0x00, 0x00, 0xFF);
}  // namespace

// The rectangle's corner is the pointer plus ScanningPt, the offset GetScanningRect sets, so a
// finished selection moves with the mouse. The sum is taken in 64 bits so that adding the offset
// cannot overflow a 32-bit value.
void MW::ShowSelectionOutline(int32_t x, int32_t y, const QColor& c) {
  if (!Cnvs) return;
  const int64_t left = int64_t{x} + ScanningPt->x;
  const int64_t top = int64_t{y} + ScanningPt->y;
  Cnvs->SetOutline(QRect(static_cast<int>(left), static_cast<int>(top), ScanningWidth,
                         ScanningHeight),
                   c);
}

void MW::Cnvs_MouseMove(int32_t x, int32_t y) {
  MousePos->Set(x, y);
  // UserPos always holds the last point under the pointer in plot units; ShiftClickTrajectory
  // starts its trajectory from it.
  UserPos = MousePos->InvScale(MyScale);
  // As many decimals as the labels of each axis, so that the read-out tells apart what
  // the graduations tell apart.
  const auto pattern = [](int32_t decimals) {
    return QStringLiteral("+##.") + QString(decimals, u'0');
  };
  STMousePos->setText(QStringLiteral("X = ") +
                      platform::Format(UserPos->xx, pattern(PlanAcross().decimals)) +
                      QStringLiteral(", dX/dt = ") +
                      platform::Format(UserPos->yy, pattern(PlanUp().decimals)));
  if (ScanningRectOn) ShowSelectionOutline(x, y, kGrey);
  // While dragging, the rectangle is rebuilt from the pressed corner to the pointer on each move.
  if (LookForRegion && !ScanningRectOn) {
    UpPosition->Set(x, y);
    GetScanningRect(DownPosition->x - x, DownPosition->y - y);
    ShowSelectionOutline(x, y, kBlue);
  }
}

// dx and dy are the anchor minus the pointer. The sizes are their absolute values, with INT32_MIN
// taken as INT32_MAX because its negation does not fit. The offset reaches back to the top-left
// corner. For example, pressing at (100,50) with the pointer at (160,80) gives dx=-60 and dy=-30,
// so the size is 60×30 and the offset is (-60,-30), putting the corner at (100,50).
void MW::GetScanningRect(int32_t dx, int32_t dy) {
  ScanningWidth = dx < 0 ? (dx == INT32_MIN ? INT32_MAX : -dx) : dx;
  ScanningHeight = dy < 0 ? (dy == INT32_MIN ? INT32_MAX : -dy) : dy;
  ScanningPt->Set(dx < 1 ? dx : 0, dy < 1 ? dy : 0);
}

// With no trajectory, or while busy, a click only records MousePos. A contextual click does the
// same, and the zoom later uses that position. A plain first click starts a drag, and a click
// while a selection shows drops it. The method returns true only for a click during a drag that
// has no finished selection.
bool MW::Cnvs_MouseDown(int32_t x, int32_t y, bool contextual) {
  MousePos->Set(x, y);
  if (contextual) return false;
  if (NbrTrajectoires <= 0) return false;
  if (Busy()) return false;
  if (platform::ShiftKeyDown()) {
    ShiftClickTrajectory();
    return false;
  }
  if (!ScanningRectOn && !LookForRegion) {
    DownPosition->Set(x, y);
    UpPosition->Set(x, y);
    LookForRegion = true;
    ScanningRectOn = false;
    return false;
  }
  if (!ScanningRectOn) return true;
  LookForRegion = false;
  ScanningRectOn = false;
  RefreshWindow();
  return false;
}

void MW::ShiftClickTrajectory() {
  // A start point the scale cannot give (a broken view) starts no trajectory.
  if (!UserPos || !std::isfinite(UserPos->xx) || !std::isfinite(UserPos->yy)) return;
  if (!MyPict) return;
  platform::RunGuard guard;
  BeginRun();
  if (auto s = click()) s->Play();
  // GetColor turns this number into a hue at n/255 of the circle.
  const int n = platform::RandomInt(256);
  const QColor colour = GetColor(n);
  // The monitor is prepared before the scan and finished after it. The graduations and legends are
  // then redrawn over the new dots.
  PrepareMonitor(SabirTarvelo::StrProgressTrajetory, ExpectedPoints(), true);
  DisplayTimeStep = true;
  NoteAddedTrajectory(DoScanning(UserPos->xx, UserPos->yy, colour));
  FinishMonitor(SabirTarvelo::StrOneTrajLeft, false);
  NbrTrajectoires = NbrTrajectoires + 1;
  LookForRegion = false;
  ScanningRectOn = false;
  if (platform::Graphics* g = G()) g->ForeColor = QColor(0, 0, 0);
  PlanGraduations();
  Graduate();
  DrawLegends();
  EndDrawing();
  RefreshWindow();
  EndRun();
}

// Releasing the button fixes the dragged rectangle as the selection and shows it in grey. With
// shift held, which is the trajectory click, no selection is made.
void MW::Cnvs_MouseUp(int32_t x, int32_t y) {
  if (NbrTrajectoires > 0 && !platform::ShiftKeyDown()) {
    UpPosition->Set(x, y);
    ScanningRectOn = true;
    LookForRegion = false;
    GetScanningRect(DownPosition->x - UpPosition->x, DownPosition->y - UpPosition->y);
    RefreshWindow();
    ShowSelectionOutline(x, y, kGrey);
  }
  LookForRegion = false;
}

void MW::Cnvs_MouseExit() {
  STMousePos->setText(SabirTarvelo::StrNumberOfDotsInMemory + QString::number(NbrOfNotedPoints));
}

bool MW::Cnvs_MouseWheel(int32_t, int32_t, int32_t, int32_t) { return false; }

bool MW::Event_KeyDown(const QString& key) {
  // Either case of the key drops the selection or the drag.
  if (key == QStringLiteral("s") || key == QStringLiteral("S")) {
    LookForRegion = false;
    ScanningRectOn = false;
    RefreshWindow();
  }
  return false;
}

bool MW::Cnvs_ConstructContextualMenu(QMenu* base, int32_t, int32_t) {
  if (!base) return false;
  // A selection without width or height has no view to zoom into: no zoom items.
  if (ScanningRectOn && ScanningWidth > 0 && ScanningHeight > 0) {
    QAction* zoom = base->addAction(SabirTarvelo::StrZoomOn);
    zoom->setData(QStringLiteral("zoomtowindow"));
    QAction* zoomScan = base->addAction(SabirTarvelo::StrZoomOnAndScan);
    zoomScan->setData(QStringLiteral("zoomandscanwindow"));
  }
  if (!OriginalWindowIsOn) {
    QAction* restore = base->addAction(SabirTarvelo::StrZoomOff);
    restore->setData(QStringLiteral("restoretowindow"));
  }
  return false;
}

bool MW::Cnvs_ContextualMenuAction(QAction* hitItem) {
  if (!hitItem || Busy()) return false;
  const QString tag = hitItem->data().toString();
  const bool zoom = tag == QStringLiteral("zoomtowindow");
  const bool zoomScan = tag == QStringLiteral("zoomandscanwindow");
  if (zoom || zoomScan) {
    if (ScanningWidth <= 0 || ScanningHeight <= 0) return false;
    // The top-left pixel is the pointer plus the offset, and p2 is the opposite corner. The lower
    // corner q2 gives the velocity minimum and q1 gives the maximum.
    auto p1 = std::make_shared<TPt>();
    p1->Set(MousePos->x + ScanningPt->x, MousePos->y + ScanningPt->y);
    auto size = std::make_shared<TPt>();
    size->Set(ScanningWidth, ScanningHeight);
    TPtRef p2 = p1->Operator_Add(size);
    TPtDblRef q1 = p1->InvScale(MyScale);
    TPtDblRef q2 = p2->InvScale(MyScale);
    // This is tested first so that the user learns why nothing happens; a view that is not
    // drawable is refused silently.
    if (ViewIsTooNarrow(q1->xx, q2->xx, q2->yy, q1->yy)) {
      // Deeper than the scale can draw: the view stays, and the user is told why.
      platform::MsgBox(SabirTarvelo::StrZoomTooDeep, platform::kMsgCaution,
                       SabirBasic::Warning + QStringLiteral(" !"));
      return false;
    }
    if (!ViewIsDrawable(q1->xx, q2->xx, q2->yy, q1->yy)) return false;
    // The flags are cleared before the refresh so that the redrawn window shows no outline.
    LookForRegion = false;
    ScanningRectOn = false;
    OriginalWindowIsOn = false;
    RefreshWindow();
    RedrawData(q1->xx, q2->xx, q2->yy, q1->yy);
    if (zoomScan) DoScanAction();
  } else if (tag == QStringLiteral("restoretowindow")) {
    App* app = App::Get();
    OriginalWindowIsOn = true;
    // The full view spans the program's own pi on positions and the application's velocity bounds.
    RedrawData(-kPi, kPi, app->VMin, app->VMax);
  }
  return false;
}
