/*
 * Builds the labelled numeric control from a title label, an EditNum field, an arrow pair and a
 * unit label, and keeps them placed. Arrow clicks and the field's Up and Down keys both go through
 * UpDownArrows1_Up or UpDownArrows1_Down, which commit the field's text before stepping its value
 * within its bounds. Resize measures the labels, hands the current geometry to the widget-free
 * ComputeNumEditLayout and moves the children to the result. Event filters on the parent and the
 * top-level window paint the optional frame and rerun the layout on activation and on restore.
 */
#include "numfields/ContainerNumEdit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>

#include "platform/Numbers.h"
#include "platform/Guard.h"

namespace {
constexpr int32_t kGap = 5;
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 80;
}  // namespace

// ---------------------------------------------------------------------------------------
NumLabel::NumLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setAutoFillBackground(false);
}

void NumLabel::SetTextAlign(int32_t code) {
  textAlign_ = code;
  Qt::Alignment h = Qt::AlignLeft;
  if (code == 1) h = Qt::AlignHCenter;
  else if (code == 2) h = Qt::AlignRight;
  setAlignment(h | Qt::AlignVCenter);
}

// ---------------------------------------------------------------------------------------
UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent), repeat_(new QTimer(this)) {
  setFocusPolicy(Qt::NoFocus);   // the field beside them keeps the keyboard
  repeat_->setSingleShot(false);
  connect(repeat_, &QTimer::timeout, this, [this] {
    // Each press starts the timer at kRepeatDelayMs, and the first timeout cuts it to
    // kRepeatIntervalMs, so a held arrow steps on the press, again after 400 ms and then every 80
    // ms.
    repeat_->setInterval(kRepeatIntervalMs);
    if (pressedUp_) emit Up();
    else emit Down();
  });
}

void UpDownArrows::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF r(0.5, 0.5, width() - 1.0, height() - 1.0);
  p.setPen(QColor(0x88, 0x88, 0x88));
  p.setBrush(QColor(0xF4, 0xF4, 0xF4));
  p.drawRoundedRect(r, 3, 3);
  const double mid = height() / 2.0;
  p.drawLine(QPointF(1, mid), QPointF(width() - 1, mid));
  p.setPen(Qt::NoPen);
  p.setBrush(isEnabled() ? QColor(0x30, 0x30, 0x30) : QColor(0xA0, 0xA0, 0xA0));
  // hw is at least 2 so the triangles stay visible; at the usual 13-pixel width cx is 6.5 and hw
  // is 3.5.
  const double cx = width() / 2.0, hw = std::max(2.0, width() / 2.0 - 3.0);
  QPainterPath up;
  // The up triangle sits on the centre of the upper half: with height 23, mid is 11.5, the apex is
  // at 3.75 and the base at 7.75.
  up.moveTo(cx, mid / 2 - 2);
  up.lineTo(cx + hw, mid / 2 + 2);
  up.lineTo(cx - hw, mid / 2 + 2);
  up.closeSubpath();
  QPainterPath down;
  down.moveTo(cx, mid + mid / 2 + 2);
  down.lineTo(cx + hw, mid + mid / 2 - 2);
  down.lineTo(cx - hw, mid + mid / 2 - 2);
  down.closeSubpath();
  p.drawPath(up);
  p.drawPath(down);
}

void UpDownArrows::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  pressedUp_ = e->position().y() < height() / 2.0;
  repeat_->start(kRepeatDelayMs);
  if (pressedUp_) emit Up();
  else emit Down();
}

void UpDownArrows::mouseReleaseEvent(QMouseEvent* e) {
  repeat_->stop();
  QWidget::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------------------------------
NumEditGeometry ComputeNumEditLayout(NumEditGeometry g) {
  const int32_t gap = kGap;
  // Every layout code, even an unknown one, applies the field width; for an unknown code it is the
  // only change.
  g.fieldWidth = g.textFieldWidth;
  const int32_t F = g.fieldWidth, A = g.arrowsWidth, T = g.titleWidth, U = g.unitWidth;

  if (g.layout == 0) {
    // R is the field row: with F 90, A 13 and U 40 it is 153, so a 60-pixel title gives C 153,
    // width 163 and, with heights 22 and 20, height 52.
    const int32_t R = U > 0 ? F + A + U + 2 * gap : F + A + gap;
    const int32_t C = std::max(T, R);
    g.width = C + 2 * gap;
    g.height = g.fieldHeight + g.titleHeight + 2 * gap;
    const int32_t W = g.width;
    // Only left positions are computed here and every top stays as given; an alignment outside 0
    // to 2 leaves the lefts as given while width and height still change.
    switch (g.textAlignment) {
      case 0:
      case 1:
        if (g.textAlignment == 0) {
          g.titleLeft = gap;
          g.fieldLeft = gap;
        } else {
          // Centred on W: a 61-pixel title gets ToInt32 of 51, and the 153-pixel row starts at 5.
          g.titleLeft = platform::ToInt32(static_cast<double>(W - T) / 2.0);
          g.fieldLeft = platform::ToInt32(static_cast<double>(W - R) / 2.0);
        }
        // For the example above: field at 5, arrows at 100, unit at 118, its right end 5 pixels
        // inside the 163-pixel width.
        g.arrowsLeft = g.fieldLeft + F + gap;
        g.unitLeft = g.arrowsLeft + A + gap;
        break;
      case 2:
        g.titleLeft = W - gap - T;
        // Built from the right edge leftwards; with no unit, the unit label goes to W itself and
        // the arrows end one gap before the edge.
        g.unitLeft = U > 0 ? W - gap - U : W;
        g.arrowsLeft = g.unitLeft - gap - A;
        g.fieldLeft = g.arrowsLeft - gap - F;
        break;
      default:
        break;
    }
  } else if (g.layout == 1) {
    // One row: with T 60, F 90, A 13 and U 40, C is 173 and then 218, so the width is 228. With no
    // title, the field starts at 0 rather than at the gap.
    int32_t C = T > 0 ? T + F + A + 2 * gap : F + A + gap;
    if (U > 0) C = C + U + gap;
    g.width = C + 2 * gap;
    // All children share the title's top, and the height is the arrows' height plus gap plus 1, 29
    // by default.
    g.fieldTop = g.titleTop;
    g.arrowsTop = g.fieldTop;
    g.unitTop = g.fieldTop;
    g.height = g.arrowsHeight + gap + 1;
    g.titleLeft = gap;
    g.fieldLeft = T > 0 ? g.titleLeft + T + gap : 0;
    g.arrowsLeft = g.fieldLeft + F + gap;
    g.unitLeft = g.arrowsLeft + A + gap;
  }
  return g;
}

// ---------------------------------------------------------------------------------------
ContainerNumEdit::ContainerNumEdit(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(false);
  // These child positions and heights and this control size match the NumEditGeometry defaults.
  resize(280, 55);

  EF = new EditNum(this);
  EF->setObjectName(QStringLiteral("EF"));
  EF->setGeometry(29, 26, 90, 22);
  EF->setAlignment(Qt::AlignCenter);
  EF->setFrame(true);
  EF->setFocusPolicy(Qt::StrongFocus);

  UpDownArrows1 = new UpDownArrows(this);
  UpDownArrows1->setObjectName(QStringLiteral("UpDownArrows1"));
  UpDownArrows1->setGeometry(124, 26, 13, 23);

  CTTitle = new NumLabel(QStringLiteral("Titre"), this);
  CTTitle->setObjectName(QStringLiteral("CTTitle"));
  CTTitle->setGeometry(3, 3, 277, 20);
  CTTitle->SetTextAlign(1);

  CTUnit = new NumLabel(QStringLiteral("Units"), this);
  CTUnit->setObjectName(QStringLiteral("CTUnit"));
  CTUnit->setGeometry(142, 26, 93, 20);
  CTUnit->SetTextAlign(0);

  connect(EF, &EditNum::ValueChange, this,
          [this](EditNum* sender) { platform::AtEdge([&] { EF_ValueChange(sender); }); });
  connect(UpDownArrows1, &UpDownArrows::Up, this, platform::Guarded([this] { UpDownArrows1_Up(); }));
  connect(UpDownArrows1, &UpDownArrows::Down, this, platform::Guarded([this] { UpDownArrows1_Down(); }));

  // The Up and Down keys in the field step like the arrows.
  EF->installEventFilter(this);

  // Hooks the parent given here; event() hooks again on each later ParentChange.
  WatchHolders();
}

void ContainerNumEdit::EF_ValueChange(EditNum* sender) {
  // The module hook runs before the signal, and both get the field's EditID.
  ContainerNumEditModule::CallValueChange(sender->EditID);
  emit ValueChange(sender->EditID);
}

void ContainerNumEdit::UpDownArrows1_Up() {
  EF->setFocus(Qt::OtherFocusReason);
  // A step starts from what the field shows: an edited text is committed first, and a
  // refused or corrected one is left for the user to see.
  if (EditNum::NeedsAttention(EF->Commit())) {
    EF->TakeFocusBack();
    return;
  }
  double v = EF->Value;
  if (EF->HasMaximum) {
    if (!(v < EF->MaxValue)) return;   // at the bound, or NaN
    // Value 9.5, Pas 1 and MaxValue 10 step to 10; the next press stops at the bound check.
    v = std::min(v + EF->Pas, EF->MaxValue);
  } else {
    v = v + EF->Pas;
  }
  // ShowAndAccept reports ValueChange only when the new text differs from the shown text or
  // LastOkStr. StepUnchecked, used while CanChange is false, reports nothing.
  if (EF->CanChange) EF->ShowAndAccept(v);
  else StepUnchecked(v);
}

void ContainerNumEdit::UpDownArrows1_Down() {
  EF->setFocus(Qt::OtherFocusReason);
  if (EditNum::NeedsAttention(EF->Commit())) {
    EF->TakeFocusBack();
    return;
  }
  double v = EF->Value;
  if (EF->HasMinimum) {
    if (!(EF->MinValue < v)) return;
    // Mirror of the up step: Value 0.3, Pas 1 and MinValue 0 step to 0.
    v = std::max(EF->MinValue, v - EF->Pas);
  } else {
    v = v - EF->Pas;
  }
  if (EF->CanChange) EF->ShowAndAccept(v);
  else StepUnchecked(v);
}

void ContainerNumEdit::StepUnchecked(double v) {
  // Before the owner has set the field up: the value and its text, nothing checked.
  EF->Value = v;
  EF->SetText(EF->myFormat(v));
}

void ContainerNumEdit::Event_Paint(QPainter* windowPainter) {
  if (!PaintRect || !windowPainter) return;
  windowPainter->save();
  windowPainter->setRenderHint(QPainter::Antialiasing, false);
  windowPainter->setBrush(Qt::NoBrush);
  // Pen width 0 draws a one-pixel cosmetic line; x() and y() are parent coordinates, matching the
  // holder's painter.
  windowPainter->setPen(QPen(QColor(0xAA, 0xAA, 0xAA), 0));
  // An outline covering exactly the pixels x .. x + width - 1, y .. y + height - 1.
  windowPainter->drawRect(x(), y(), width() - 1, height() - 1);
  windowPainter->restore();
}

void ContainerNumEdit::Event_Activate() { Resize(); }
void ContainerNumEdit::Event_Resized() { Resize(); }
void ContainerNumEdit::Event_Resizing() { Resize(); }
void ContainerNumEdit::Event_Restore() { Resize(); }

int32_t ContainerNumEdit::MeasureLabel(const QLabel* label) {
  // Whole pixels that hold the whole text: a label cut to the whole part of a fractional
  // width would clip the text's last pixel column.
  const double w = QFontMetricsF(label->font()).horizontalAdvance(label->text());
  // A text 37.2 pixels wide gives 38.
  return w > 0 ? platform::ToInt32(std::ceil(w)) : 0;
}

void ContainerNumEdit::Resize() {
  // The resize at the end raises resizeEvent, which must not start another layout.
  if (inResize_) return;
  inResize_ = true;
  EF->resize(TextFieldWidth, EF->height());
  CTTitle->SetTextAlign(TextAlignment);
  CTUnit->SetTextAlign(TextAlignment);
  EF->setAlignment(Qt::AlignCenter);
  // The labels take their text widths first, so the layout reads measured widths.
  CTUnit->resize(MeasureLabel(CTUnit), CTUnit->height());
  CTTitle->resize(MeasureLabel(CTTitle), CTTitle->height());

  // Every current position goes in, so anything the layout leaves alone stays where it is.
  NumEditGeometry g;
  g.layout = Layout;
  g.textAlignment = TextAlignment;
  g.textFieldWidth = TextFieldWidth;
  g.titleWidth = CTTitle->width();
  g.unitWidth = CTUnit->width();
  g.fieldHeight = EF->height();
  g.titleHeight = CTTitle->height();
  g.arrowsWidth = UpDownArrows1->width();
  g.arrowsHeight = UpDownArrows1->height();
  g.titleLeft = CTTitle->x();
  g.titleTop = CTTitle->y();
  g.fieldLeft = EF->x();
  g.fieldTop = EF->y();
  g.fieldWidth = EF->width();
  g.arrowsLeft = UpDownArrows1->x();
  g.arrowsTop = UpDownArrows1->y();
  g.unitLeft = CTUnit->x();
  g.unitTop = CTUnit->y();
  g.width = width();
  g.height = height();

  const NumEditGeometry r = ComputeNumEditLayout(g);
  CTTitle->move(r.titleLeft, r.titleTop);
  EF->move(r.fieldLeft, r.fieldTop);
  UpDownArrows1->move(r.arrowsLeft, r.arrowsTop);
  CTUnit->move(r.unitLeft, r.unitTop);
  if (r.width != width() || r.height != height()) resize(r.width, r.height);
  inResize_ = false;
}

void ContainerNumEdit::WatchHolders() {
  QWidget* holder = parentWidget();
  if (holder != paintHolder_) {
    if (paintHolder_) paintHolder_->removeEventFilter(this);
    paintHolder_ = holder;
    if (paintHolder_) paintHolder_->installEventFilter(this);
  }
  QWidget* win = window() != this ? window() : nullptr;
  if (win != windowHolder_) {
    // When parent and window are the same widget, the one filter serves both roles and stays with
    // the paint side.
    if (windowHolder_ && windowHolder_ != paintHolder_) windowHolder_->removeEventFilter(this);
    windowHolder_ = win;
    if (windowHolder_ && windowHolder_ != paintHolder_) windowHolder_->installEventFilter(this);
  }
}

bool ContainerNumEdit::eventFilter(QObject* watched, QEvent* e) {
  if (watched == EF && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    const bool up = k->key() == Qt::Key_Up, down = k->key() == Qt::Key_Down;
    // Shift still steps; returning true keeps the key from the field.
    if ((up || down) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
      platform::AtEdge([&] {
        if (up) UpDownArrows1_Up();
        else UpDownArrows1_Down();
      });
      return true;
    }
  }
  if (watched == paintHolder_ && e->type() == QEvent::Paint && PaintRect && !isHidden()) {
    // Drawn as part of the holding window's own paint, under its children.
    QPainter p(paintHolder_);
    Event_Paint(&p);
  }
  if (watched == windowHolder_) {
    if (e->type() == QEvent::WindowActivate) {
      Event_Activate();
    } else if (e->type() == QEvent::WindowStateChange) {
      auto* sc = static_cast<QWindowStateChangeEvent*>(e);
      // Only leaving the minimised state counts as a restore.
      if ((sc->oldState() & Qt::WindowMinimized) && !(windowHolder_->windowState() & Qt::WindowMinimized))
        Event_Restore();
    }
  }
  return QWidget::eventFilter(watched, e);
}

void ContainerNumEdit::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Resizes from outside rerun the layout; the control's own resize inside Resize is skipped.
  if (!inResize_) Event_Resized();
}

bool ContainerNumEdit::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange) WatchHolders();
  return QWidget::event(e);
}

namespace ContainerNumEditModule {
void CallValueChange(int32_t) {}
}  // namespace ContainerNumEditModule
