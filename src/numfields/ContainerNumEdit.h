#pragma once
// The labelled numeric control: a title, a numeric field (EditNum), up and down arrows
// that step the field's value, and a unit, held together and laid out as a whole on
// one row (Layout 1) or on two (Layout 0).
#include <QLabel>
#include <QWidget>
#include <cstdint>

#include "numfields/EditNum.h"

class QTimer;

// A label that keeps the text alignment code it was given (0 left, 1 centre, 2 right;
// any other code is kept and shows as left).
class NumLabel : public QLabel {
  Q_OBJECT
 public:
  explicit NumLabel(const QString& text, QWidget* parent = nullptr);
  int32_t TextAlign() const { return textAlign_; }
  void SetTextAlign(int32_t code);
 private:
  int32_t textAlign_ = 0;
};

// Up and down arrows, 13 x 23: a press on the upper half raises Up, on the lower half
// Down (repeated while held). They never take the keyboard focus, neither by a click
// nor by Tab: Tab goes from field to field, and the field's own Up and Down keys step.
class UpDownArrows : public QWidget {
  Q_OBJECT
 public:
  explicit UpDownArrows(QWidget* parent = nullptr);
 signals:
  void Up();
  void Down();
 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
 private:
  QTimer* repeat_;
  bool pressedUp_ = false;
};

// Positions and sizes that the layout works on, in pixels, children relative to the
// control. Inputs and outputs of ComputeNumEditLayout.
struct NumEditGeometry {
  // Read only.
  int32_t layout = 0;          // 0 two lines, 1 one row, other: positions untouched
  int32_t textAlignment = 0;   // 0 left, 1 centre, 2 right (Layout 0 placement)
  int32_t textFieldWidth = 90;
  int32_t titleWidth = 0;      // measured text widths, already whole pixels
  int32_t unitWidth = 0;
  int32_t fieldHeight = 22;
  int32_t titleHeight = 20;
  int32_t arrowsWidth = 13;
  int32_t arrowsHeight = 23;
  // Read and written.
  int32_t titleLeft = 3, titleTop = 3;
  int32_t fieldLeft = 29, fieldTop = 26, fieldWidth = 90;
  int32_t arrowsLeft = 124, arrowsTop = 26;
  int32_t unitLeft = 142, unitTop = 26;
  int32_t width = 280, height = 55;   // the control's own size
  bool operator==(const NumEditGeometry&) const = default;
};

// The layout arithmetic alone (no widgets, no fonts): applies the field width and places
// the children and sizes the control for the geometry's layout and alignment.
NumEditGeometry ComputeNumEditLayout(NumEditGeometry g);

class ContainerNumEdit : public QWidget {
  Q_OBJECT
 public:
  explicit ContainerNumEdit(QWidget* parent = nullptr);

  // Children, in creation (and tab) order.
  EditNum* EF;
  UpDownArrows* UpDownArrows1;
  NumLabel* CTTitle;
  NumLabel* CTUnit;

  int32_t TextAlignment = 0;
  int32_t TextFieldWidth = 90;
  int32_t Layout = 0;
  bool PaintRect = false;

  void EF_ValueChange(EditNum* sender);
  void UpDownArrows1_Up();
  void UpDownArrows1_Down();
  // Draws the frame on the holding window's surface (called from that window's paint).
  void Event_Paint(QPainter* windowPainter);
  void Event_Activate();
  void Event_Resized();
  void Event_Resizing();
  void Event_Restore();
  void Resize();

  // The width of a label's text in the font it is drawn in, as whole pixels (0 when empty).
  static int32_t MeasureLabel(const QLabel* label);

 signals:
  // Raised with the field's EditID after every accepted change of the field.
  void ValueChange(int32_t editID);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void WatchHolders();
  void StepUnchecked(double v);
  QWidget* paintHolder_ = nullptr;
  QWidget* windowHolder_ = nullptr;
  bool inResize_ = false;
};

namespace ContainerNumEditModule {
// Receives every accepted change of every labelled control; does nothing.
void CallValueChange(int32_t editID);
}  // namespace ContainerNumEditModule
