#include "numfields/EditNum.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/MsgBox.h"
#include "platform/Guard.h"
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

bool EditNumRefusalTexts(int32_t langage, QString& notANumber, QString& notWhole) {
  switch (langage) {
    case 0:
      notANumber = QStringLiteral("Please enter a number.");
      notWhole = QStringLiteral("Please enter a whole number.");
      return true;
    case 1:
      notANumber = QStringLiteral("Veuillez entrer un nombre.");
      notWhole = QStringLiteral("Veuillez entrer un nombre entier.");
      return true;
    default:
      return false;
  }
}

namespace {

// Lets through every edit that keeps to the characters numbers are written with;
// refuses the others whole (a refused paste changes nothing).
class NumberKeys : public QValidator {
 public:
  explicit NumberKeys(EditNum* field) : QValidator(field), field_(field) {}
  State validate(QString& s, int&) const override {
    return field_->TakesTypedText(s) ? Acceptable : Invalid;
  }

 private:
  EditNum* field_;
};

bool IsNumberChar(QChar c) {
  switch (c.unicode()) {
    case u'+': case u'-': case u'.': case u',': case u'e': case u'E': case u' ': case u'\t':
      return true;
    default:
      return c >= u'0' && c <= u'9';
  }
}

}  // namespace

EditNum::EditNum(QWidget* parent) : QLineEdit(parent) {
  setValidator(new NumberKeys(this));
}

void EditNum::SetText(const QString& s) {
  if (s != text()) setText(s);
}

QString EditNum::myFormat(double v) const { return platform::Format(v, formatStr); }

EditNum::Reading EditNum::Read(const QString& s, double* v) const {
  // A person writes the decimal mark as a point or as a comma, whatever the language of
  // the program or the locale of the system: a text with one comma and no point reads
  // with the comma as the point. Everything else is the program's one number rule
  // (finite decimal numerals, read in the C locale).
  QString t = s;
  if (s.count(u',') == 1 && !s.contains(u'.')) t.replace(u',', u'.');
  if (!platform::IsNumber(t)) return Reading::NotANumber;
  const double x = platform::Val(t);
  // A whole-number field shows exactly the integer it uses: a decimal mark writes a
  // fraction (also "7.0", and a comma that may be meant to group thousands), while an
  // exponent is fine when the number it writes is whole ("1e3").
  if (OnlyInteger && (s.contains(u'.') || s.contains(u',') || x != std::floor(x))) return Reading::NotWhole;
  if (v) *v = x;
  return Reading::Number;
}

bool EditNum::IsANumber(const QString& s) const { return Read(s) == Reading::Number; }

bool EditNum::TakesTypedText(const QString& s) const {
  // Validation off: anything goes. Otherwise no key that a number is written with is
  // ever dropped, even where it makes no number yet (a second point, a comma in a
  // whole-number field): the commit says what is wrong with the text, rather than the
  // keys left over reading as another number.
  if (!CanChange) return true;
  return std::all_of(s.begin(), s.end(), IsNumberChar);
}

void EditNum::Warn(const QString& text) const {
  if (!SilentMode) platform::MsgBox(text, platform::kMsgCaution, Warning + QStringLiteral("!"));
}

namespace {
// The value a shown text stands for in a field, or `fallback` when the shown number
// would lie beyond a bound (a format too coarse for the bound).
double ShownValue(const EditNum& f, const QString& shown, double fallback) {
  double w = platform::Val(shown);
  if (f.OnlyInteger) w = static_cast<double>(platform::ToInt32(w));
  if ((f.HasMinimum && w < f.MinValue) || (f.HasMaximum && w > f.MaxValue)) return fallback;
  return w;
}
}  // namespace

void EditNum::WriteCorrection(double bound) {
  SetText(myFormat(bound));
  Value = ShownValue(*this, text(), bound);
  LastOkStr = text();
}

EditNum::Outcome EditNum::Commit() {
  if (!CanChange) return Outcome::Kept;
  const QString s = text();
  if (s == LastOkStr) return Outcome::Kept;

  double v = 0.0;
  const Reading reading = Read(s, &v);
  if (reading != Reading::Number) {
    // The message first, with the refused text still in view.
    Warn(reading == Reading::NotWhole ? StrEditNumNotWhole : StrEditNumNotANumber);
    SetText(LastOkStr);
    return Outcome::Refused;
  }

  double lo = HasMinimum ? MinValue : -std::numeric_limits<double>::infinity();
  double hi = HasMaximum ? MaxValue : std::numeric_limits<double>::infinity();
  if (OnlyInteger) {
    // The nearest whole numbers inside the bounds and inside what the field can hold.
    lo = std::max(std::ceil(lo), static_cast<double>(std::numeric_limits<int32_t>::min()));
    hi = std::min(std::floor(hi), static_cast<double>(std::numeric_limits<int32_t>::max()));
  }
  if (v < lo) {
    Warn(StrEditNumMin + myFormat(lo) + QStringLiteral("."));
    WriteCorrection(lo);
  } else if (v > hi) {
    Warn(StrEditNumMax + myFormat(hi) + QStringLiteral("."));
    WriteCorrection(hi);
  } else {
    Value = OnlyInteger ? static_cast<double>(platform::ToInt32(v)) : v;
    // A whole number written with an exponent is shown as the integer it stands for.
    if (OnlyInteger && (s.contains(u'e') || s.contains(u'E'))) SetText(myFormat(Value));
    LastOkStr = text();
    emit ValueChange(this);
    return Outcome::Accepted;
  }
  emit ValueChange(this);
  return Outcome::Corrected;
}

void EditNum::ShowAndAccept(double v) {
  // A step too small to show changes nothing the user could see: nothing to report.
  const QString shown = myFormat(v);
  if (shown == text() && shown == LastOkStr) return;
  SetText(shown);
  Value = ShownValue(*this, text(), v);
  LastOkStr = text();
  emit ValueChange(this);
}

void EditNum::TakeFocusBack() {
  setFocus(Qt::OtherFocusReason);
  selectAll();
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
  EditNumRefusalTexts(Langage, StrEditNumNotANumber, StrEditNumNotWhole);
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

void EditNum::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Another window coming to the front (a message, the colour picker) ends no edit.
  if (!CanChange || e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
    return;
  // Checked once the focus has settled, so that a message and the focus given back
  // come after the move that the user made, not inside it.
  QTimer::singleShot(0, this, platform::Guarded([this] {
    if (!CanChange || !isVisible()) return;
    if (NeedsAttention(Commit())) TakeFocusBack();
  }));
}

void EditNum::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && CanChange) {
    // Return commits; only a text that stands goes on to the dialog's default button.
    const bool refused = platform::AtEdge([this] {
      if (!NeedsAttention(Commit())) return false;
      TakeFocusBack();
      return true;
    });
    if (refused) {
      e->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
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
