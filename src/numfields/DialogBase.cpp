/*
 * Implements the shared dialog behaviour and two small widgets. ActivatingDialog fixes its size
 * while shown and frees it while hidden. It calls Event_Activate on every non-spontaneous showing
 * and again on each activation that follows a deactivation, setting the Reactivating flag around
 * that second kind of call. ColorRect paints its fill colour with a black outline and reports
 * presses in widget pixels. ImageWell shows a QImage scaled to its size at the time of the call.
 */
#include "numfields/DialogBase.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>

#include "platform/Seams.h"
#include "platform/Guard.h"

ActivatingDialog::ActivatingDialog(QWidget* parent) : QDialog(parent) {}

int ActivatingDialog::ShowModal() { return platform::ShowModal(this); }

void ActivatingDialog::SetHeight(int32_t h) {
  // A hidden dialog is simply resized. A shown one has fixed minimum and maximum sizes, so its
  // height changes through setFixedHeight, skipped when already fixed at h.
  if (!isVisible()) resize(width(), h);
  else if (h != height() || minimumHeight() != h || maximumHeight() != h) setFixedHeight(h);
}

void ActivatingDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous shows from the window system neither fix the size again nor raise Event_Activate.
  if (e->spontaneous()) return;
  // Not resizable by the user while shown; SetHeight still changes it.
  if (minimumSize() != size() || maximumSize() != size()) setFixedSize(size());
  wasDeactivated_ = false;
  // Every showing activates the dialog, whether or not the window system reports it.
  platform::AtEdge([this] { Event_Activate(); });
}

void ActivatingDialog::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  if (e->spontaneous()) return;
  // While hidden the program may size the window freely.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

bool ActivatingDialog::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate) {
    wasDeactivated_ = true;
  } else if (e->type() == QEvent::WindowActivate && wasDeactivated_ && isVisible()) {
    // Back to the front after another window (the colour picker, another program).
    wasDeactivated_ = false;
    // The base class handles the activation first, then Event_Activate runs with reactivating_ set
    // around it.
    const bool r = QDialog::event(e);
    reactivating_ = true;
    platform::AtEdge([this] { Event_Activate(); });
    reactivating_ = false;
    return r;
  }
  return QDialog::event(e);
}

// ---------------------------------------------------------------------------------------
ColorRect::ColorRect(QWidget* parent) : QWidget(parent) {}

void ColorRect::SetFillColor(const QColor& c) {
  FillColor = c;
  update();
}

void ColorRect::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), FillColor);
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, width() - 1, height() - 1);
}

void ColorRect::mousePressEvent(QMouseEvent* e) {
  emit MouseDown(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
  e->accept();
}

// ---------------------------------------------------------------------------------------
ImageWell::ImageWell(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setFocusPolicy(Qt::NoFocus);
}

void ImageWell::SetImage(const QImage* image) {
  if (!image || image->isNull()) {
    clear();
    return;
  }
  // The picture is scaled once to the current size; a later resize of the well does not rescale
  // it.
  setPixmap(QPixmap::fromImage(
      image->scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
