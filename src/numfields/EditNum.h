#pragma once
// A one-line field holding one bounded real value. Every change of its text (typing,
// paste, deletion, and a write by the program while validation is on) is validated at
// once: a text that is not a number goes back to the last accepted text, a value below
// the minimum goes back to the last accepted value, a value above the maximum becomes
// the maximum. Each validated change raises ValueChange.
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
  bool OnlyInteger = false;    // whole numbers only
  double MinValue = 0.0;       // inclusive
  double MaxValue = 0.0;       // inclusive
  bool SilentMode = false;     // correct without a warning box
  QString StrEditNumMin;       // head of the warning below the minimum
  QString Warning;             // title word of the warning box
  QString StrEditNumMax;       // head of the warning above the maximum
  int32_t Langage = 0;         // 0 English, 1 French warnings; other values keep them
  int32_t EditID = 0;          // the owner's number for the field
  double Pas = 0.0;            // step of the labelled control's arrows

  // The field's text (the framework's Text property).
  QString Text() const { return text(); }
  void SetText(const QString& s);

  void Event_TextChange();
  void Event_GotFocus();
  QString myFormat(double v) const;
  bool IsANumber(const QString& s) const;
  void InitField();
  void Set(int32_t v);
  void Set(double v);

 signals:
  // Raised after every validated change of the text.
  void ValueChange(EditNum* sender);

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  bool keepSelectionOnPress_ = false;
};

// The warning texts of the field for a language: false (texts untouched) for a
// language other than 0 and 1.
bool EditNumWarningTexts(int32_t langage, QString& min, QString& max, QString& warning);
