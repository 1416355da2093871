#pragma once
// The menu model: one tree of named items over QMenuBar / QMenu / QAction.
// An item's name is its key (also its QObject objectName); lookup works at any depth.
// The model owns the QMenus and QActions, so a window that is closed and made again
// gets a fresh QMenuBar showing the same items with their current state.
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace platform {

class MenuItem : public QObject {
  Q_OBJECT
 public:
  enum class Kind { Menu, Item, Separator };

  QString Name() const { return objectName(); }
  Kind GetKind() const { return kind_; }
  QString Text() const;
  void SetText(const QString& caption);
  bool Visible() const;
  void SetVisible(bool v);
  bool Checked() const;
  void SetChecked(bool c);
  QVariant Tag() const { return tag_; }
  void SetTag(const QVariant& t) { tag_ = t; }
  QString Shortcut() const;                    // as written, e.g. "Ctrl+S"
  void SetShortcut(const QString& keys);       // "Cmd+S" is taken as Ctrl+S

  // Children (submenus and the items of a menu).
  MenuItem* Append(Kind kind, const QString& name, const QString& caption = {},
                   const QString& shortcut = {});
  int Count() const { return int(children_.size()); }
  MenuItem* Item(int i) const;
  MenuItem* ParentItem() const { return parent_; }
  MenuItem* Find(const QString& name);         // this item or any descendant; null if none

  QAction* Action() const { return action_; }  // every kind has one (separators too)
  QMenu* Menu() const { return menu_; }  // Kind::Menu only

 signals:
  void Chosen(const QString& name);

 protected:
  MenuItem(Kind kind, const QString& name, MenuItem* parent);
  ~MenuItem() override;

 private:
  friend class MenuBar;
  Kind kind_;
  MenuItem* parent_;
  QVariant tag_;
  QAction* action_ = nullptr;
  QMenu* menu_ = nullptr;          // owned; deleted with the item
  std::vector<MenuItem*> children_;
};

class MenuBar : public MenuItem {
  Q_OBJECT
 public:
  explicit MenuBar(const QString& name);
  ~MenuBar() override;

  // A QMenuBar showing the top-level menus; the caller's window takes ownership.
  QMenuBar* MakeWidget(QWidget* parent = nullptr);

  // Handlers registered by item name, in order; a later registration of the same
  // name replaces the earlier one. Choosing an item dispatches to its handler.
  void RegisterHandler(const QString& name, std::function<bool()> handler);
  bool HasHandler(const QString& name) const;
  QStringList HandlerNames() const;            // in registration order
  // Calls the handler registered under `name`; false when there is none.
  bool Dispatch(const QString& name);

 private:
  std::vector<std::pair<QString, std::function<bool()>>> handlers_;
};

}  // namespace platform
