#include "platform/Menu.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/MsgBox.h"
#include "platform/Guard.h"

namespace platform {

namespace {

// "Cmd+Shift+S" -> "Ctrl+Shift+S": the program's shortcuts name the Command key.
QString ToQtKeys(const QString& keys) {
  QStringList parts = keys.trimmed().split(u'+');
  // A trailing "+" is the plus key itself: "Cmd++".
  if (keys.trimmed().endsWith(QLatin1String("++"))) {
    parts.removeLast();
    parts.last() = QStringLiteral("+");
  }
  for (QString& p : parts) {
    const QString t = p.trimmed();
    const QString l = t.toLower();
    if (l == QLatin1String("cmd") || l == QLatin1String("command") || l == QLatin1String("ctrl") ||
        l == QLatin1String("control"))
      p = QStringLiteral("Ctrl");
    else if (l == QLatin1String("option") || l == QLatin1String("opt") || l == QLatin1String("alt"))
      p = QStringLiteral("Alt");
    else if (l == QLatin1String("shift"))
      p = QStringLiteral("Shift");
    else
      p = t;
  }
  return parts.join(u'+');
}

// The standard edit commands, when the program registers no handler of its own,
// act on the focused text field as the system's Edit menu would.
bool StandardEdit(const QString& name) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QWidget* w = QApplication::focusWidget();
  if (!w) return false;
  static const std::pair<const char*, const char*> kEditSlots[] = {
      {"EditUndo", "undo"}, {"EditCut", "cut"}, {"EditCopy", "copy"},
      {"EditPaste", "paste"}, {"EditSelectAll", "selectAll"}};
  for (const auto& [item, slot] : kEditSlots)
    if (name == QLatin1String(item)) return QMetaObject::invokeMethod(w, slot);
  if (name == QLatin1String("EditEffacer")) {
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
      le->del();
      return true;
    }
    if (auto* te = qobject_cast<QTextEdit*>(w)) {
      te->textCursor().removeSelectedText();
      return true;
    }
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
      pe->textCursor().removeSelectedText();
      return true;
    }
  }
  return false;
}

}  // namespace

MenuItem::MenuItem(Kind kind, const QString& name, MenuItem* parent) : kind_(kind), parent_(parent) {
  setObjectName(name);
  if (kind == Kind::Menu) {
    menu_ = new QMenu();
    menu_->setObjectName(name);
    action_ = menu_->menuAction();
  } else {
    action_ = new QAction();
    if (kind == Kind::Separator) {
      action_->setSeparator(true);
      caption_ = QStringLiteral("-");
    }
  }
  action_->setObjectName(name);
  // Every item stays where the program put it (About, Preferences and Check Update
  // remain in the Help menu on every system).
  action_->setMenuRole(QAction::NoRole);
  if (kind == Kind::Item) connect(action_, &QAction::triggered, this, [this] { OnTriggered(); });
}

MenuItem::~MenuItem() {
  for (MenuItem* c : children_) delete c;
  children_.clear();
  // Widgets cannot be deleted once the application object is gone (a menu bar held
  // in a static until the program ends): then the process is ending anyway.
  if (!QCoreApplication::instance()) return;
  if (menu_)
    delete menu_;  // deletes its menu action too
  else
    delete action_;
}

QString MenuItem::Text() const { return caption_; }

void MenuItem::SetText(const QString& caption) {
  caption_ = caption;
  if (kind_ != Kind::Separator) {
    action_->setText(caption);
    if (menu_) menu_->setTitle(caption);
  }
}

bool MenuItem::Visible() const { return action_->isVisible(); }
void MenuItem::SetVisible(bool v) { action_->setVisible(v); }

bool MenuItem::Checked() const { return checked_; }

void MenuItem::SetChecked(bool c) {
  checked_ = c;
  if (c && !action_->isCheckable()) action_->setCheckable(true);
  if (action_->isCheckable()) action_->setChecked(c);
}

QString MenuItem::Shortcut() const { return action_->shortcut().toString(QKeySequence::PortableText); }

void MenuItem::SetShortcut(const QString& keys) {
  if (kind_ == Kind::Separator) return;
  action_->setShortcut(keys.trimmed().isEmpty() ? QKeySequence()
                                                : QKeySequence::fromString(ToQtKeys(keys), QKeySequence::PortableText));
}

MenuItem* MenuItem::Append(Kind kind, const QString& name, const QString& caption, const QString& shortcut) {
  if (kind_ != Kind::Menu || !menu_) return nullptr;
  auto* it = new MenuItem(kind, name, this);
  children_.push_back(it);
  if (kind != Kind::Separator) it->SetText(caption);   // a separator's caption stays "-"
  if (!shortcut.isEmpty()) it->SetShortcut(shortcut);
  menu_->addAction(it->action_);
  if (!parent_)
    if (MenuBar* bar = dynamic_cast<MenuBar*>(this)) bar->AddToWidgets(it);
  return it;
}

MenuItem* MenuItem::Item(int i) const {
  return i >= 0 && i < Count() ? children_[static_cast<size_t>(i)] : nullptr;
}

MenuItem* MenuItem::Find(const QString& name) {
  if (objectName() == name) return this;
  for (MenuItem* c : children_)
    if (MenuItem* f = c->Find(name)) return f;
  return nullptr;
}

MenuBar* MenuItem::Bar() const {
  const MenuItem* m = this;
  while (m->parent_) m = m->parent_;
  return dynamic_cast<MenuBar*>(const_cast<MenuItem*>(m));
}

void MenuItem::OnTriggered() {
  // Qt toggles a checkable action before reporting it; the check mark is the
  // program's to set, so put the model's state back first.
  if (action_->isCheckable() && action_->isChecked() != checked_) action_->setChecked(checked_);
  const QString name = Name();
  QPointer<MenuItem> self(this);
  QPointer<MenuBar> bar(Bar());
  emit Chosen(name);
  if (bar && bar != self) emit bar->Chosen(name);
  if (bar) bar->Dispatch(name);
}

// ---------------------------------------------------------------------------

MenuBar::MenuBar(const QString& name) : MenuItem(Kind::Menu, name, nullptr) {}

MenuBar::~MenuBar() = default;

QMenuBar* MenuBar::MakeWidget(QWidget* parent) {
  auto* w = new QMenuBar(parent);
  w->setObjectName(Name());
  w->setNativeMenuBar(false);
  for (int i = 0; i < Count(); ++i) w->addAction(Item(i)->Action());
  widgets_.erase(std::remove_if(widgets_.begin(), widgets_.end(), [](const QPointer<QMenuBar>& p) { return p.isNull(); }),
                 widgets_.end());
  widgets_.emplace_back(w);
  return w;
}

void MenuBar::AddToWidgets(MenuItem* topLevel) {
  for (const QPointer<QMenuBar>& w : widgets_)
    if (w) w->addAction(topLevel->Action());
}

void MenuBar::RegisterHandler(const QString& name, std::function<bool()> handler) {
  for (auto& p : handlers_) {
    if (p.first == name) {
      p.second = std::move(handler);
      return;
    }
  }
  handlers_.emplace_back(name, std::move(handler));
}

bool MenuBar::HasHandler(const QString& name) const {
  for (const auto& p : handlers_)
    if (p.first == name) return true;
  return false;
}

QStringList MenuBar::HandlerNames() const {
  QStringList l;
  for (const auto& p : handlers_) l << p.first;
  return l;
}

bool MenuBar::Dispatch(const QString& name) {
  std::function<bool()> h;
  for (const auto& p : handlers_)
    if (p.first == name) h = p.second;  // a copy: the handler may register others
  if (!h) return StandardEdit(name);
  return AtEdge(h);
}

}  // namespace platform
