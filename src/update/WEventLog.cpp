/*
 * Builds the single top-level event log window, created hidden on first use through Get, with one
 * list that fills it inside fixed margins. The list is laid out once at creation and again at
 * every resize.
 */
#include "update/WEventLog.h"

#include <QListWidget>
#include <QResizeEvent>

#include "update/UpdateGlobals.h"

QPointer<WEventLog> WEventLog::instance_;

namespace {
// The list keeps these margins to the window's edges whatever its size.
constexpr int kLeft = 20, kTop = 14, kRight = 20, kBottom = 20;
}  // namespace

// A null parent with Qt::Window makes it a separate top-level window, not a child of any other.
WEventLog::WEventLog() : QWidget(nullptr, Qt::Window) {
  setObjectName(QStringLiteral("WEventLog"));
  Layout();
  CreateControls();
}

WEventLog* WEventLog::Get() {
  // The QPointer turns null if the window is deleted, and the next call builds a fresh one.
  if (!instance_) instance_ = new WEventLog();
  return instance_;
}

bool WEventLog::Exists() { return !instance_.isNull(); }

void WEventLog::Layout() {
  setWindowTitle(QStringLiteral("Eventlog"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint);
  setMinimumSize(500, 180);
  setMaximumSize(32000, 32000);
  resize(500, 180);
}

void WEventLog::CreateControls() { _CreateControls0(); }

void WEventLog::_CreateControls0() {
  List = new QListWidget(this);
  List->setObjectName(QStringLiteral("List"));
  QFont f = List->font();
  f.setPixelSize(10);
  List->setFont(f);
  // At the 500 x 180 size set by Layout this gives a 460 x 146 list.
  List->setGeometry(kLeft, kTop, width() - kLeft - kRight, height() - kTop - kBottom);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  List->setFocusPolicy(Qt::StrongFocus);
}

void WEventLog::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The list can be absent here because Layout resizes the window before CreateControls makes it.
  if (List)
    List->setGeometry(kLeft, kTop, e->size().width() - kLeft - kRight,
                      e->size().height() - kTop - kBottom);
}

void WEventLog::CheckVersion() {
  UpdateGlobals::SelfCheckVersion(QStringLiteral("WEventLog"), QStringLiteral("2.0.0"));
}
