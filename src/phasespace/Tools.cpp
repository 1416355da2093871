/*
 * Builds the single tool palette: Get makes it on first use, and the constructor gives the window
 * a fixed gray look, then makes ten 32x32 image buttons from a table of field, name, position and
 * picture. Each button paints its picture, or the button color when it has none. Closing passes
 * Event_Close to platform::AtEdge and hides the window instead of ending it.
 */
#include "phasespace/Tools.h"

#include <QCloseEvent>
#include <QPainter>
#include <functional>
#include <memory>

#include "app/BundleResources.h"
#include "platform/Guard.h"

QPointer<Tools> Tools::instance_;

// The picture is stretched over the whole 32x32 rect; the three buttons whose table entry has no
// picture show the button color.
void ButtonMBS::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!ImageNormal.isNull())
    p.drawImage(rect(), ImageNormal);
  else
    p.fillRect(rect(), palette().button());
}

Tools* Tools::Get() {
  if (!instance_) instance_ = new Tools();
  return instance_;
}

Tools::Tools() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Tools"));
  Layout();
  CreateControls();
}

void Tools::Layout() {
  setWindowTitle(QStringLiteral("Tools"));
  // setWindowFlags replaces all flags, so Tool and WindowStaysOnTopHint from the constructor are
  // repeated here.
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(79, 190);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(127, 127, 127));
  setPalette(pal);
  setAutoFillBackground(true);
}

void Tools::CreateControls() { _CreateControls0(); }

void Tools::_CreateControls0() {
  struct Design {
    // A pointer to a field of Tools, so the loop can store each new button in its own field.
    ButtonMBS* Tools::*member;
    const char* name;
    int left, top;
    std::shared_ptr<QImage> (*picture)();
  };
  // Two columns at x 5 and 42, with rows 37 apart (5 to 153), leave 5 pixels between buttons; the
  // last row ends at 185, inside the 190-pixel height.
  const Design designs[] = {
      {&Tools::ButtonMBS1, "ButtonMBS1", 5, 5, &FileNew32x32},
      {&Tools::ButtonMBS2, "ButtonMBS2", 5, 42, &FileOpen32x32},
      {&Tools::ButtonMBS3, "ButtonMBS3", 5, 79, &IconeSave},
      {&Tools::ButtonMBS4, "ButtonMBS4", 5, 116, &IconeSaveAs},
      {&Tools::ButtonMBS5, "ButtonMBS5", 5, 153, &FlagFrance32x32},
      {&Tools::ButtonMBS6, "ButtonMBS6", 42, 153, &FlagUSA32x32},
      {&Tools::ButtonMBS7, "ButtonMBS7", 42, 116, nullptr},
      {&Tools::ButtonMBS8, "ButtonMBS8", 42, 79, nullptr},
      {&Tools::ButtonMBS9, "ButtonMBS9", 42, 42, nullptr},
      {&Tools::ButtonMBS10, "ButtonMBS10", 42, 5, &IconShutDown32x32},
  };
  for (const Design& d : designs) {
    auto* b = new ButtonMBS(this);
    b->setObjectName(QString::fromLatin1(d.name));
    if (d.picture) {
      // A picture that cannot be loaded leaves the button without one.
      if (auto pic = d.picture(); pic && !pic->isNull()) b->ImageNormal = *pic;
    }
    b->setGeometry(d.left, d.top, 32, 32);
    b->setFocusPolicy(Qt::TabFocus);
    b->Sticky = false;
    b->Toggle = false;
    b->Value = false;
    b->TestPressed = false;
    b->TestEnabled = true;
    b->TestMouseOver = false;
    this->*d.member = b;
  }
}

void Tools::Event_Close() {}

void Tools::closeEvent(QCloseEvent* e) {
  platform::AtEdge([this] { Event_Close(); });
  // Closing the palette only hides it: it lives until the program quits.
  e->ignore();
  hide();
}
