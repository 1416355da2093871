#include "numfields/EditNum.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <algorithm>

#include "platform/MsgBox.h"
#include "platform/Numbers.h"

bool EditNumWarningTexts(int32_t langage, QString& min, QString& max, QString& warning) {
  // The field carries its own table: its language is its own property, not the
  // interface's current language.
  switch (langage) {
    case 0:
      min = QStringLiteral("This value should be greater than ");
      max = QStringLiteral("This value should be less than ");
      warning = QStringLiteral("Warning");
      return true;
    case 1:
      min = QStringLiteral("Cette valeur doit être supérieure à ");
      max = QStringLiteral("Cette valeur doit être inférieure à ");
      warning = QStringLiteral("Attention");
      return true;
    default:
      return false;
  }
}

EditNum::EditNum(QWidget* parent) : QLineEdit(parent) {
  // textChanged reports user edits and program writes alike, but only real changes:
  // a write that leaves the text as it was starts no new validation.
  connect(this, &QLineEdit::textChanged, this, [this] { Event_TextChange(); });
}

void EditNum::SetText(const QString& s) {
  if (s != text()) setText(s);
}

QString EditNum::myFormat(double v) const { return platform::Format(v, formatStr); }

bool EditNum::IsANumber(const QString& s) const {
  bool r = platform::IsNumber(s);
  if (r && OnlyInteger && (s.contains(QLatin1Char('.')) || s.contains(QLatin1Char(','))))
    r = false;
  return r;
}

void EditNum::Event_TextChange() {
  if (!CanChange) return;
  const int caret = cursorPosition();
  if (!IsANumber(text())) {
    SetText(LastOkStr);   // validated again at once, with the restored text
    setCursorPosition(std::min(caret, static_cast<int>(text().size())));
  }
  double v = platform::Val(text());
  if (OnlyInteger) v = static_cast<double>(platform::ToInt32(v));
  double w = v;
  if (HasMinimum && w < MinValue) {
    if (!SilentMode)
      platform::MsgBox(StrEditNumMin + myFormat(MinValue) + QStringLiteral("."),
                       platform::kMsgCaution, Warning + QStringLiteral("!"));
    w = platform::Val(LastOkStr);
  }
  if (HasMaximum && w > MaxValue) {
    if (!SilentMode)
      platform::MsgBox(StrEditNumMax + myFormat(MaxValue) + QStringLiteral("."),
                       platform::kMsgCaution, Warning + QStringLiteral("!"));
    w = MaxValue;
  }
  if (w != v) {   // also true for a NaN
    v = w;
    SetText(myFormat(w));
    setCursorPosition(std::min(caret, static_cast<int>(text().size())));
  }
  LastOkStr = text();
  Value = v;
  emit ValueChange(this);
  update();
}

void EditNum::Event_GotFocus() {
  selectAll();
  if (!hasFocus()) setFocus();
}

void EditNum::InitField() {
  CanChange = false;
  SetText(myFormat(Value));
  LastOkStr = text();
  EditNumWarningTexts(Langage, StrEditNumMin, StrEditNumMax, Warning);
  CanChange = true;
}

void EditNum::Set(int32_t v) {
  CanChange = false;
  if (HasMinimum) v = platform::ToInt32(std::max(static_cast<double>(v), MinValue));
  if (HasMaximum) v = platform::ToInt32(std::min(static_cast<double>(v), MaxValue));
  Value = static_cast<double>(v);
  SetText(myFormat(Value));
  CanChange = true;
}

void EditNum::Set(double v) {
  CanChange = false;
  if (HasMinimum) v = std::max(v, MinValue);
  if (HasMaximum) v = std::min(v, MaxValue);
  Value = v;
  SetText(myFormat(Value));
  CanChange = true;
}

void EditNum::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  Event_GotFocus();
  // A click that brings the focus would move the caret and drop the selection.
  keepSelectionOnPress_ = (e->reason() == Qt::MouseFocusReason);
}

void EditNum::mousePressEvent(QMouseEvent* e) {
  if (keepSelectionOnPress_ && e->button() == Qt::LeftButton) {
    keepSelectionOnPress_ = false;
    e->accept();
    return;
  }
  keepSelectionOnPress_ = false;
  QLineEdit::mousePressEvent(e);
}
