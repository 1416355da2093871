#pragma once
// What the two dialogs of this folder share: an activation event raised at every
// showing and whenever the dialog comes back to the front, a settable height while the
// dialog is not resizable by the user, and the modal showing through the platform seam.
#include <QColor>
#include <QDialog>
#include <QLabel>
#include <cstdint>

class ActivatingDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ActivatingDialog(QWidget* parent = nullptr);

  // Shows the dialog modally (platform::ShowModal) and returns once it is hidden.
  int ShowModal();
  // The window's height; the user cannot resize the dialog, the program can.
  void SetHeight(int32_t h);

  virtual void Event_Activate() {}

 protected:
  // True while Event_Activate runs because the shown dialog came back to the front
  // (after a message, the colour picker or another program), not because it was shown.
  bool Reactivating() const { return reactivating_; }

  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool event(QEvent* e) override;

 private:
  bool wasDeactivated_ = false;
  bool reactivating_ = false;
};

// A filled rectangle with a one-pixel black border that reports mouse presses.
class ColorRect : public QWidget {
  Q_OBJECT
 public:
  explicit ColorRect(QWidget* parent = nullptr);
  QColor FillColor = QColor(0xFF, 0x00, 0x00);
  void SetFillColor(const QColor& c);
 signals:
  void MouseDown(int x, int y);
 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
};

// An image well: shows a picture scaled to fit, centred; empty when there is none.
class ImageWell : public QLabel {
  Q_OBJECT
 public:
  explicit ImageWell(QWidget* parent = nullptr);
  void SetImage(const QImage* image);
};
