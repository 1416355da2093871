#pragma once
// A one-line field holding one bounded real value, as a small state machine:
// - editing: every key a person writes a number with (digits, signs, a point, a comma,
//   the exponent mark, blanks) is kept exactly as typed, whatever text it makes; only a
//   key or a paste that puts in a character no number can hold is refused at once;
// - committed: when focus leaves the field, on Return, before an arrow step and when
//   the owner asks (OK), the text is read: a decimal comma is a decimal mark like the
//   point, whatever the language and the system's locale; a text that is not a number,
//   or not a whole number in a whole-number field, is refused (the last accepted text
//   comes back), a value beyond a bound is brought to that bound through the format;
//   either way the field's message says so, and the field takes the keyboard back with
//   its whole text selected;
// - the owner reads only Value, which always is the number the field shows (or the
//   value it was given, while the user has not edited it).
// Each accepted commit raises ValueChange.
#include <QLineEdit>
#include <QString>
#include <cstdint>

class EditNum : public QLineEdit {
  Q_OBJECT
 public:
  explicit EditNum(QWidget* parent = nullptr);

  // Properties, all public, read and written directly by the owner.
  bool CanChange = false;      // validation is on
  double Value = 0.0;          // the accepted value
  QString LastOkStr;           // the text of the last accepted value
  bool HasMinimum = false;
  bool HasMaximum = false;
  QString formatStr;           // numeric pattern of the shown value
  bool OnlyInteger = false;    // whole numbers only: no decimal mark, a whole value
  double MinValue = 0.0;       // inclusive
  double MaxValue = 0.0;       // inclusive
  bool SilentMode = false;     // correct without a warning box
  QString StrEditNumMin;       // head of the warning below the minimum
  QString Warning;             // title word of the warning box
  QString StrEditNumMax;       // head of the warning above the maximum
  QString StrEditNumNotANumber;   // warning for a text that is not a number
  QString StrEditNumNotWhole;     // warning for a text that is not a whole number
  int32_t Langage = 0;         // 0 English, 1 French warnings; other values keep them
  int32_t EditID = 0;          // the owner's number for the field
  double Pas = 0.0;            // step of the labelled control's arrows

  // What a commit did with the text.
  enum class Outcome {
    Kept,        // the text was the last accepted one: nothing to check
    Accepted,    // the typed text is the new value, as it reads
    Corrected,   // beyond a bound: the bound is shown and taken, the user was told
    Refused,     // not a number: the last accepted text is back, the user was told
  };
  // True when the user has to look at the field again.
  static bool NeedsAttention(Outcome o) { return o == Outcome::Corrected || o == Outcome::Refused; }

  // The field's text as it stands, edits not yet committed included.
  QString Text() const { return text(); }
  void SetText(const QString& s);

  // Checks the text as it stands and makes it the field's value (see above).
  Outcome Commit();
  // Gives the keyboard focus back to the field with its whole text selected.
  void TakeFocusBack();
  // Shows v through the format and takes the shown number as the value, without a
  // message: the arrows' steps. Raises ValueChange.
  void ShowAndAccept(double v);

  // Whether an edit that gives the text `s` is let into the field: true unless `s` holds
  // a character that no number is written with.
  bool TakesTypedText(const QString& s) const;

  // How the field reads a text that the user wrote.
  enum class Reading {
    Number,       // a number of this field; its value in *v
    NotWhole,     // a number, but the field takes whole numbers only
    NotANumber,
  };
  Reading Read(const QString& s, double* v = nullptr) const;

  void Event_GotFocus();
  QString myFormat(double v) const;
  // The field's number rule: whether the text reads as a number of this field.
  bool IsANumber(const QString& s) const;
  void InitField();
  void Set(int32_t v);
  void Set(double v);

 signals:
  // Raised after every accepted commit.
  void ValueChange(EditNum* sender);

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void Warn(const QString& text) const;
  void WriteCorrection(double bound);
  bool keepSelectionOnPress_ = false;
};

// The warning texts of the field for a language: false (texts untouched) for a
// language other than 0 and 1.
bool EditNumWarningTexts(int32_t langage, QString& min, QString& max, QString& warning);
// The two texts for a refused entry, for a language (false and untouched as above).
bool EditNumRefusalTexts(int32_t langage, QString& notANumber, QString& notWhole);
