#pragma once
// The progress window of the main window's computations: a progress text, a bar, a
// one-line label (elapsed time or scan sample), the program's icon and an OK button.
// MW fills and shows it; its repaint during a run is throttled (NoteProgress). It is a
// tool window of the main window, kept above it, and shows without taking the focus.
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <cstdint>

#include "platform/TextWrap.h"

class QLabel;
class QPushButton;

// A progress bar that keeps the value it is given, also above its maximum (shown full).
// During a run what it shows only grows: a count that is set back (a trajectory that
// fills its share exactly after counting a point more, the scan's work in flight taken
// over by the store) leaves the bar where it got.
class MonitorProgressBar : public QProgressBar {
  Q_OBJECT
 public:
  explicit MonitorProgressBar(QWidget* parent = nullptr) : QProgressBar(parent) {}
  // The value changes at once; the bar shows it at the next Show().
  void SetValue(int32_t v) { value_ = v; }
  int32_t Value() const { return value_; }
  // Work done beyond the value that the value does not count yet (a scan's points
  // computed by the workers ahead of the store): shown, not counted.
  void SetAhead(int64_t ahead) { ahead_ = ahead < 0 ? 0 : ahead; }
  int64_t Ahead() const { return ahead_; }
  int32_t Maximum() const { return maximum(); }
  // A new run's bar: this maximum, empty, nothing ahead.
  void Restart(int32_t maximum);
  // Takes the value (and the work ahead) for display. Unlike QProgressBar::setValue it
  // never paints on the spot: during a run the window's throttled repaint
  // (Monitor::NoteProgress) shows it; outside a run it asks for a paint of the bar.
  void Show();
  // The value the bar paints (the value and the work ahead, within 0 .. maximum; during
  // a run never less than it painted before).
  int32_t Shown() const { return shown_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int32_t value_ = 0;
  int64_t ahead_ = 0;
  int32_t shown_ = 0;
};

class Monitor : public QWidget {
  Q_OBJECT
 public:
  static Monitor* Get();        // the single window, made hidden on first use
  static Monitor* Existing();   // null while none was made

  void Layout();
  void CreateControls();
  void _CreateControls0();

  QLabel* ImageWell1 = nullptr;
  QPushButton* PBOk = nullptr;
  platform::WrapAtBlanksLabel* STProgress = nullptr;
  MonitorProgressBar* PBProgress = nullptr;
  QLabel* STIJ = nullptr;

  void PBOk_Action();

  // Sets the progress text and gives it the room it needs: the window keeps its design
  // while the text shows whole in it, at the label's font or a point or two smaller;
  // else the label grows by what its lines need, and the bar, the label below it, the OK
  // button and the window with it, as far as the screen has room.
  void SetProgressText(const QString& text);

  // True when the last repaint is at least ~30 ms old.
  bool DueForRepaint() const;
  // Repaints the window now if it is due (or `force`).
  void NoteProgress(bool force = false);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  explicit Monitor(QWidget* owner);
  // Places the controls for a progress text `extra` pixels taller than the design's.
  void PlaceControls(int extra);
  // How long after the program shows the window an activation counts as the show's.
  static constexpr qint64 kGiveBackMs = 500;
  QPointer<QWidget> keyboardOwner_;   // had the keyboard when the program showed it
  QElapsedTimer giveBack_;
  static QPointer<Monitor> instance_;
  qint64 lastRepaintMs_ = -1000000;
};
