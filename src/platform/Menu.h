#pragma once
// The menu model: one tree of named items over QMenuBar / QMenu / QAction.
// An item's name is its key (also its QObject objectName); lookup works at any depth.
// The model owns the QMenus and QActions, so a window that is closed and made again
// gets a fresh QMenuBar showing the same items with their current state.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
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

class MenuBar;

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
  QString Shortcut() const;                    // in Qt's portable form, e.g. "Ctrl+S"
  // "Cmd+S" is taken as Ctrl+S, "Cmd+Shift+S" as Ctrl+Shift+S, "Option"/"Opt" as Alt;
  // an empty or unreadable text removes the shortcut.
  void SetShortcut(const QString& keys);

  // Children (submenus and the items of a menu). Append works on menus (and the bar)
  // only; on an item or a separator it returns null. A separator's caption is "-".
  MenuItem* Append(Kind kind, const QString& name, const QString& caption = {},
                   const QString& shortcut = {});
  int Count() const { return int(children_.size()); }
  MenuItem* Item(int i) const;                 // null when i is out of range
  MenuItem* ParentItem() const { return parent_; }
  MenuItem* Find(const QString& name);         // this item or any descendant; null if none
  MenuBar* Bar() const;                        // the bar at the root of this item's tree

  QAction* Action() const { return action_; }  // every kind has one (separators too)
  QMenu* Menu() const { return menu_; }  // Kind::Menu only

 signals:
  // Emitted when the user chooses an item: by the item itself and by its bar, before
  // the bar dispatches the item's name to its handler.
  void Chosen(const QString& name);

 protected:
  MenuItem(Kind kind, const QString& name, MenuItem* parent);
  ~MenuItem() override;

 private:
  friend class MenuBar;
  void OnTriggered();
  Kind kind_;
  MenuItem* parent_;
  QVariant tag_;
  QString caption_;
  bool checked_ = false;           // the model's check mark; a choice does not toggle it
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
  // Calls the handler registered under `name` and returns its answer; false when
  // there is none. A std::exception escaping the handler is shown in a message box
  // (code 16, the exception's text) and the answer is false: a failing command never
  // ends the program. The edit items without a handler (EditUndo, EditCut, EditCopy,
  // EditPaste, EditEffacer, EditSelectAll) act on the focused text field.
  bool Dispatch(const QString& name);

 private:
  friend class MenuItem;
  void AddToWidgets(MenuItem* topLevel);
  std::vector<std::pair<QString, std::function<bool()>>> handlers_;
  std::vector<QPointer<QMenuBar>> widgets_;
};

}  // namespace platform
