#pragma once
// System services the program asks for, each replaceable by tests. A hook left empty
// means the real service.
#include <QColor>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QLocale;
class QWidget;
class QPageSetupDialog;
class QPrintDialog;

namespace platform {

struct NetworkInterfaceInfo {
  QString ip, mac, mask;
};

struct Hooks {
  std::function<QRect()> screenAvailableArea;
  std::function<int()> screenDepth;
  std::function<bool()> shiftKeyDown;
  std::function<int(int)> randomInt;                 // a value in [0, n)
  std::function<bool(const QString&)> openUrl;       // true when the system took it
  std::function<bool(const QString&)> openDocument;  // local file with its default app
  std::function<QString()> systemName;
  std::function<QString()> systemVersion;
  std::function<bool()> networkConnected;
  std::function<std::optional<NetworkInterfaceInfo>()> firstInterface;
  std::function<QString()> autoLangage;              // the localized kAutoLangage text
  std::function<int(QDialog*)> showModal;            // drives a modal dialog in tests
  std::function<std::optional<QColor>(const QString& prompt, QColor initial)> pickColor;
  std::function<QString(const QString& title, const QString& prompt, const QString& proposed)> saveFile;
  std::function<int(QPageSetupDialog*)> pageSetupDialog;  // QDialog::Accepted / Rejected
  std::function<int(QPrintDialog*)> printDialog;
};

Hooks& hooks();
void ResetHooks();

QRect ScreenAvailableArea();     // empty when there is no screen
int ScreenDepth();               // 32 when there is no screen
bool ShiftKeyDown();
int RandomInt(int n);            // 0 when n <= 0
bool OpenUrl(const QString& url);          // false for a text that is no valid URL
bool OpenDocument(const QString& path);    // false when the file does not exist
QString SystemName();
QString SystemVersion();
bool NetworkConnected();
std::optional<NetworkInterfaceInfo> FirstInterface();   // first non-loopback, up, with IPv4
QString AutoLangage();                                  // French system language -> "1", else "0"
QString AutoLangageFor(const QLocale& locale);          // the same rule for any locale
int ShowModal(QDialog* dialog);   // runs the dialog modally (or the hook); returns its result
                                  // (QDialog::Rejected for a null dialog)
std::optional<QColor> PickColor(const QString& prompt, QColor initial);  // empty when cancelled
// The save dialog, proposing `proposed` (a name in the home folder when relative) and
// offering `filter` ("JPEG (*.jpg *.jpeg)"); "" when cancelled.
QString SaveFile(const QString& title, const QString& prompt, const QString& proposed,
                 const QString& filter = QString());
int RunPageSetupDialog(QPageSetupDialog* d);   // QDialog::Accepted / Rejected
int RunPrintDialog(QPrintDialog* d);

// Restores every hook when it goes out of scope.
class ScopedHooks {
 public:
  ScopedHooks() : saved_(hooks()) {}
  ~ScopedHooks() { hooks() = saved_; }
 private:
  Hooks saved_;
};

}  // namespace platform
