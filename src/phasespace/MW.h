#pragma once
// The main window: the phase plane drawn into an off-screen picture (MyPict) and shown
// on the canvas Cnvs, the Parameters / Scan / Scan-parameters buttons, the information
// line STError above the canvas and the status line STMousePos below it.
//
// Drawing: every drawing operation of the window draws through CurGraphics, which
// always designates the surface of MyPict. The canvas paints the picture, then its
// overlay (the selection outline) inside its own paint event; "copying the picture to
// the canvas" is an update() of the canvas. To replace the picture from outside, call
// NewPicture(width, height) (it ends the painter on the old picture before releasing
// it and gives the new surface the labels' font "Arial" 18 bold italic).
#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include <functional>

#include "engine/Integrator.h"
#include "engine/PointStore.h"
#include "phasespace/MWDraw.h"
#include "platform/Graphics.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class TPt;
class TPtDbl;
class TRect;
class TRectDbl;
class TEchelle;
namespace platform {
class MenuItem;
}

class MW;

// Read-only columns of the section-point store, indexed like the program's parallel
// arrays: size() is the logical size (upper bound + 1), entries below the number of
// points in use hold the points.
class StoreColumnX {
 public:
  explicit StoreColumnX(const engine::PointStore* s) : s_(s) {}
  double operator[](int64_t i) const { return s_->X(i); }
  size_t size() const { return static_cast<size_t>(s_->Size()); }
  bool empty() const { return s_->Size() == 0; }
 private:
  const engine::PointStore* s_;
};
class StoreColumnV {
 public:
  explicit StoreColumnV(const engine::PointStore* s) : s_(s) {}
  double operator[](int64_t i) const { return s_->V(i); }
  size_t size() const { return static_cast<size_t>(s_->Size()); }
  bool empty() const { return s_->Size() == 0; }
 private:
  const engine::PointStore* s_;
};
class StoreColumnColour {
 public:
  explicit StoreColumnColour(const engine::PointStore* s) : s_(s) {}
  QColor operator[](int64_t i) const { return QColor::fromRgb(s_->Colour(i)); }
  size_t size() const { return static_cast<size_t>(s_->Size()); }
  bool empty() const { return s_->Size() == 0; }
 private:
  const engine::PointStore* s_;
};

// The phase-plane canvas. Its events are handed to the handlers of MW; it paints the
// off-screen picture, then the outline overlay.
class MWCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit MWCanvas(MW* owner);

  // The selection outline drawn over the picture (canvas pixels); none when invalid.
  struct Outline {
    QRect rect;
    QColor color;
  };
  void SetOutline(const QRect& r, const QColor& c);
  void ClearOutline();
  const std::vector<Outline>& Overlay() const { return overlay_; }

  // Tests: chooses an item of the contextual menu instead of showing it (null: none).
  static std::function<QAction*(QMenu*, const QPoint&)> PopupHook;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  friend class MW;
  MW* owner_;
  bool pressTracked_ = false;   // the press asked for its release
  std::vector<Outline> overlay_;
};

class MW : public QMainWindow {
  Q_OBJECT
 public:
  // The single main window: the open one, or a new hidden one whose opening has run.
  static MW* Get();
  // The open main window, or null; never creates one.
  static MW* Existing();

  ~MW() override;

  // Construction (run by the constructor, in this order).
  void Layout();
  void CreateControls();
  void _CreateControls0();

  // Controls (objectName = member name).
  MWCanvas* Cnvs = nullptr;
  // The information line: a platform::WrapAtBlanksLabel, whose text is the line as the
  // runs wrote it; the label breaks it between words on its own, and takes a smaller size
  // when its height does not hold the lines.
  QLabel* STError = nullptr;
  QPushButton* PBParams = nullptr;
  QLabel* STMousePos = nullptr;
  QPushButton* PBScan = nullptr;
  QPushButton* PBScanParams = nullptr;
  QTimer* TimerMonitor = nullptr;

  // Canvas handlers (x, y in canvas pixels).
  void Cnvs_MouseMove(int32_t x, int32_t y);
  bool Cnvs_MouseDown(int32_t x, int32_t y, bool contextual = false);
  void Cnvs_MouseExit();
  void Cnvs_MouseUp(int32_t x, int32_t y);
  bool Cnvs_MouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY);
  void Cnvs_Paint(QPainter& p);
  // Appends the contextual items to `base` (each QAction's data() is its tag text).
  bool Cnvs_ConstructContextualMenu(QMenu* base, int32_t x, int32_t y);
  bool Cnvs_ContextualMenuAction(QAction* hitItem);

  // Button and timer actions.
  void PBParams_Action();
  void PBScan_Action();
  void PBScanParams_Action();
  void TimerMonitor_Action();

  // Menu-item accessors: the item of that name in the window's menu bar (the
  // application's single MainMenuBar). Null when the bar does not exist yet.
  platform::MenuItem* AideMenu();
  platform::MenuItem* MenuCheckUpdate();
  platform::MenuItem* AideApropos();
  platform::MenuItem* AidePreferences();
  platform::MenuItem* AideHelp();
  platform::MenuItem* EditMenu();
  platform::MenuItem* MenuBackOriginal();
  platform::MenuItem* MenuRedraw();
  platform::MenuItem* EditSelectAll();
  platform::MenuItem* UntitledMenu0();
  platform::MenuItem* EditEffacer();
  platform::MenuItem* EditPaste();
  platform::MenuItem* EditCopy();
  platform::MenuItem* EditCut();
  platform::MenuItem* UntitledMenu1();
  platform::MenuItem* EditUndo();
  platform::MenuItem* FichierMenu();
  platform::MenuItem* FileQuit();
  platform::MenuItem* MenuPrint();
  platform::MenuItem* FilePrtOptions();
  platform::MenuItem* MenuSavePict();
  platform::MenuItem* MenuOpenRecent();
  platform::MenuItem* MenuSuppress();
  platform::MenuItem* UntitledSeparator();
  platform::MenuItem* SubMenu14();
  platform::MenuItem* SubMenu13();
  platform::MenuItem* SubMenu12();
  platform::MenuItem* SubMenu11();
  platform::MenuItem* SubMenu10();
  platform::MenuItem* SubMenu9();
  platform::MenuItem* SubMenu8();
  platform::MenuItem* SubMenu7();
  platform::MenuItem* SubMenu6();
  platform::MenuItem* SubMenu5();
  platform::MenuItem* SubMenu4();
  platform::MenuItem* SubMenu3();
  platform::MenuItem* SubMenu2();
  platform::MenuItem* SubMenu1();
  platform::MenuItem* SubMenu0();

  // Window events.
  void Event_Open();
  void Event_Paint();
  bool Event_KeyDown(const QString& key);
  void Event_Activate();

  // Plot furniture.
  void Clear();
  void Scale(double a, double b);
  void MoveTo(double x, double v);
  void LineTo(double x, double v);
  // Ticks and labels along the left edge (velocity) and the bottom edge (position);
  // GradHor labels every `labelEvery`-th tick only, when wider labels need the room.
  // GradVert leaves out a label that would come near `keepClear` (the position labels
  // with their ticks, PositionLabelInk): one blank pixel above or below them, the blank
  // between one axis' labels beside them. Its tick stays.
  void GradVert(double step, const QString& pattern, const std::vector<QRect>& keepClear = {});
  void GradHor(double step, const QString& pattern, int32_t labelEvery = 1);
  // The ink boxes of the labels GradHor writes with these arguments, where it writes
  // them, each with its tick.
  std::vector<QRect> PositionLabelInk(double step, const QString& pattern, int32_t labelEvery = 1);
  double GotTic(double d);
  // How one axis is graduated: the tick step, the labels' pattern (as many decimals as
  // neighbouring labels need to differ) and which ticks carry a label.
  struct AxisPlan {
    double step = 0.0;
    QString pattern = QStringLiteral("+#.00");
    int32_t labelEvery = 1;
    int32_t decimals = 2;
  };
  // Plans both axes for the view of MyScale; Graduate() draws them as planned, the
  // velocity labels giving way to the position labels where the two axes meet.
  void PlanGraduations();
  void Graduate();
  const AxisPlan& PlanAcross() const { return planX_; }
  const AxisPlan& PlanUp() const { return planV_; }
  // True when a view with these edges is narrower than the scale can draw: next to one
  // another, pixels would no longer have values of their own.
  bool ViewIsTooNarrow(double xMin, double xMax, double yMin, double yMax) const;
  void InitScale();
  void DrawAxis();
  // Integration of one trajectory, plotted and stored.
  // How the trajectory ended (OutOfMemory when the store could not take its points).
  engine::End DoScanning(double x0, double y0, const QColor& c);
  void DrawMesh(double a, double b, int32_t n, double c, double d);
  void DrawPoint(double x, double v);
  QColor GetColor(int32_t n);
  void DrawLegends();
  void GetScanningRect(int32_t dx, int32_t dy);
  // Grows the store; false when the memory could not be had (the run then ends).
  bool Redimensionne();
  void RedrawData(double xMin, double xMax, double yMin, double yMax);
  void DoScanAction();
  void DoFirstScan();

  // Replaces MyPict by a new white picture of the given size and points CurGraphics
  // at it with the labels' font ("Arial", 18, bold, italic).
  void NewPicture(int width, int height);
  // True while a trajectory, a scan or a replay of this window is running.
  bool Busy() const;
  // Ends the running trajectory or scan at its next step, keeping what it computed;
  // with `thenQuit`, the quit command follows once the run has ended.
  void StopRun(bool thenQuit);
  // True when the last run was ended by StopRun.
  bool LastRunStopped() const { return runStopped_; }

  // Properties.
  double axxx = 0.0;
  double ayyy = 0.0;
  int32_t iCourant = 0;
  int32_t jCourant = 0;
  std::shared_ptr<TEchelle> MyScale;
  QWidget* CurCanvas = nullptr;
  std::shared_ptr<platform::Graphics> CurGraphics;
  std::shared_ptr<TRect> PixRect;
  std::shared_ptr<TRectDbl> UserRect;
  std::shared_ptr<TPt> MousePos;
  std::shared_ptr<TPtDbl> UserPos;
  double Tmax = 0.0;
  std::shared_ptr<QImage> MyPict;
  int32_t NbrTrajectoires = 0;
  int32_t NbrOfNotedPoints = 0;
  int32_t BigGraphMargin = 0;
  int32_t SmallGraphMargin = 0;
  int32_t TicSize = 0;
  int32_t ScanningRectSize = 0;
  bool ScanningRectOn = false;
  std::shared_ptr<TPt> DownPosition;
  std::shared_ptr<TPt> UpPosition;
  bool LookForRegion = false;
  int32_t ScanningWidth = 0;
  int32_t ScanningHeight = 0;
  std::shared_ptr<TPt> ScanningPt;
  // The section-point store: entries 0 .. NbrOfNotedPoints - 1 are in use; the upper
  // bound of the three parallel columns is STxn.size() - 1.
  engine::PointStore Store;
  StoreColumnX STxn{&Store};
  StoreColumnV STVn{&Store};
  StoreColumnColour STColor{&Store};
  int32_t TimerPeriod = 15000;
  bool OriginalWindowIsOn = false;
  bool DisplayTimeStep = false;

  // Tests only: the largest number of entries the store may take (0: no limit of its
  // own), so that a failed growth can be exercised.
  static int64_t StoreLimitForTests;
  // Worker threads of a scan: 0 one per processor; a negative value runs the grid one
  // trajectory after the other on this thread.
  static int ScanWorkers;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  MW();
  friend class MWCanvas;
  void RefreshWindow();              // full repaint request of the window
  void PrepareMonitor(const QString& text, int32_t maximum, bool displayStepLabel);
  void FinishMonitor(const QString& advice, bool hideStepLabel);
  void ShowSelectionOutline(int32_t x, int32_t y, const QColor& c);
  bool ViewIsDrawable(double xMin, double xMax, double yMin, double yMax) const;
  void ShiftClickTrajectory();
  void FitContent();
  void SetLabelsFont();
  platform::Graphics* G();          // the picture's surface (made when missing)
  void EndDrawing();                // ends the painter on the picture
  void ShowPicture();               // the canvas shows the picture again
  struct ScanGrid;
  struct TrajectorySink;
  // Stores one section point and draws it; false when the store cannot grow (the run
  // then ends with the points so far).
  bool StorePoint(double x, double v, QRgb rgb);
  // The progress of a grid sample that does not run (left of a view straddling x = 0).
  void SkipSample();
  // One trajectory, plotted and stored; the messages are the caller's.
  engine::End RunOne(double x0, double y0, const QColor& c);
  engine::Params RunParams() const;
  // How a scan's trajectories ended: those that ran to their final time, those that
  // left the finite numbers.
  struct ScanTally {
    int64_t whole = 0;
    int64_t notFinite = 0;
  };
  void ScanInParallel(const ScanGrid& grid, ScanTally& tally);
  void ScanSequentially(const ScanGrid& grid, ScanTally& tally);
  void BeginRun();
  void EndRun();
  bool FilterRunInput(QObject* receiver, QEvent* e);
  static bool RunInputFilter(QObject* receiver, QEvent* e);
  void FlushProgress(bool force);   // shows the progress values when a repaint is due
  void ApplyProgress();             // puts the progress values into the controls
  QString InfoLine() const;
  // The period the last section point of a trajectory was taken at, as the progress
  // window's Tn shows it.
  QString PeriodReached() const;
  // The information line of the run that just ended (the first trajectory or a scan):
  // `line` and what the run's early end adds to it. Trajectories added later append
  // their own word on the runs they cut short (NoteAddedTrajectory).
  void SetInfoLine(const QString& line);
  void NoteAddedTrajectory(engine::End end);
  // The ranges of the grid points that a scan of this view ran, for the information line.
  QString ScannedRanges(double xMin, double xMax, double yMin, double yMax) const;
  // Section points one trajectory of the current parameters is expected to give.
  int32_t ExpectedPoints() const;
  AxisPlan PlanAxis(double lo, double hi, int32_t pixels, bool across);
  static QPointer<MW> instance_;
  AxisPlan planX_, planV_;
  bool storeFailed_ = false;
  bool stopRequested_ = false;
  bool runStopped_ = false;
  bool quitAfterRun_ = false;
  bool inRun_ = false;   // between BeginRun and EndRun
  double lastStepTime_ = 0.0;
  QString infoLine_;            // the line of the last first trajectory or scan
  int32_t infoLangage_ = -1;    // the language of its texts
  int32_t addedCutShort_ = 0;   // trajectories added since that ended early
  bool stepTextPending_ = false;
  phasespace::DotStamper dots_;
};
