#pragma once
// The tool palette: ten image buttons, inert. Only its title is ever set (by the
// language routine); nothing shows it.
#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QWidget>

// An image button: shows its normal-state picture; carries the flags the palette sets.
class ButtonMBS : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ButtonMBS(QWidget* parent = nullptr) : QAbstractButton(parent) {}
  QImage ImageNormal;
  bool Sticky = false;
  bool Toggle = false;
  bool Value = false;
  bool TestPressed = false;
  bool TestEnabled = true;
  bool TestMouseOver = false;
  QSize sizeHint() const override { return QSize(32, 32); }
 protected:
  void paintEvent(QPaintEvent* e) override;
};

class Tools : public QWidget {
  Q_OBJECT
 public:
  static Tools* Get();          // the single palette, made hidden on first use

  void Layout();
  void CreateControls();
  void _CreateControls0();

  ButtonMBS* ButtonMBS1 = nullptr;
  ButtonMBS* ButtonMBS2 = nullptr;
  ButtonMBS* ButtonMBS3 = nullptr;
  ButtonMBS* ButtonMBS4 = nullptr;
  ButtonMBS* ButtonMBS5 = nullptr;
  ButtonMBS* ButtonMBS6 = nullptr;
  ButtonMBS* ButtonMBS7 = nullptr;
  ButtonMBS* ButtonMBS8 = nullptr;
  ButtonMBS* ButtonMBS9 = nullptr;
  ButtonMBS* ButtonMBS10 = nullptr;

  void Event_Close();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  Tools();
  static QPointer<Tools> instance_;
};
