/*
 * Implements each system service behind one process-wide Hooks object. Every service first checks
 * its hook and returns the hook's answer when one is set. Only otherwise does it ask Qt, and it
 * guards against running without an application object or without a GUI application. Modal dialogs
 * share one runner that lets a test hook drive them instead of exec.
 */
#include "platform/Seams.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QNetworkInterface>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QUrl>

namespace platform {

// Every service reads this on each call, so a hook installed or cleared takes effect at the very
// next call.
Hooks& hooks() {
  static Hooks h;
  return h;
}

// Empties every hook, which restores all real services; ScopedHooks restores a saved set instead.
void ResetHooks() { hooks() = Hooks{}; }

namespace {
// Only a widget application has windows, so a core-only application or none gives dialogs no
// parent.
QWidget* DialogParent() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::activeWindow() : nullptr;
}

// The cast fails for a plain QCoreApplication, so headless runs get no screen and the callers fall
// back to an empty rectangle or depth 32.
QScreen* MainScreen() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                       : nullptr;
}

// The interfaces that can carry traffic: up, running, not the loopback.
bool IsUsable(const QNetworkInterface& i) {
  const auto f = i.flags();
  return f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning) &&
         !f.testFlag(QNetworkInterface::IsLoopBack);
}

// Runs a modal dialog through its test hook when one is set; a null dialog is rejected.
template <typename Dialog>
int RunDialog(Dialog* d, const std::function<int(Dialog*)>& hook) {
  // Checked before the hook, so a hook never receives a null dialog.
  if (!d) return QDialog::Rejected;
  if (hook) return hook(d);
  return d->exec();
}
}  // namespace

QRect ScreenAvailableArea() {
  if (hooks().screenAvailableArea) return hooks().screenAvailableArea();
  QScreen* s = MainScreen();
  return s ? s->availableGeometry() : QRect();
}

int ScreenDepth() {
  if (hooks().screenDepth) return hooks().screenDepth();
  QScreen* s = MainScreen();
  return s ? s->depth() : 32;
}

bool ShiftKeyDown() {
  if (hooks().shiftKeyDown) return hooks().shiftKeyDown();
  // Keyboard modifiers can only be queried under a GUI application; otherwise Shift counts as up.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

int RandomInt(int n) {
  if (hooks().randomInt) return hooks().randomInt(n);
  // bounded needs a positive bound; for n = 6 the result lies in 0..5. A hook still receives n
  // even when it is zero or negative.
  if (n <= 0) return 0;
  return int(QRandomGenerator::global()->bounded(n));
}

bool OpenUrl(const QString& url) {
  if (hooks().openUrl) return hooks().openUrl(url);
  const QUrl u(url, QUrl::StrictMode);
  // Strict parsing rejects malformed text, and a bare word parses as a relative URL with no
  // scheme, so it is refused too.
  if (!u.isValid() || u.scheme().isEmpty()) return false;
  return QDesktopServices::openUrl(u);
}

bool OpenDocument(const QString& path) {
  if (hooks().openDocument) return hooks().openDocument(path);
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
  // The absolute path makes the file URL name the file whatever the current folder is.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QString SystemName() {
  if (hooks().systemName) return hooks().systemName();
  const QString pretty = QSysInfo::prettyProductName();
  return pretty.isEmpty() ? QSysInfo::kernelType() : pretty;
}

QString SystemVersion() {
  if (hooks().systemVersion) return hooks().systemVersion();
  const QString v = QSysInfo::productVersion();
  // Qt reports "unknown" when it cannot tell the product version; the kernel type and kernel
  // version joined by a space take its place.
  if (!v.isEmpty() && v != QLatin1String("unknown")) return v;
  return QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion();
}

bool NetworkConnected() {
  if (hooks().networkConnected) return hooks().networkConnected();
  const auto all = QNetworkInterface::allInterfaces();
  for (const QNetworkInterface& i : all)
    if (IsUsable(i) && !i.addressEntries().isEmpty()) return true;
  return false;
}

std::optional<NetworkInterfaceInfo> FirstInterface() {
  if (hooks().firstInterface) return hooks().firstInterface();
  const auto all = QNetworkInterface::allInterfaces();
  for (const QNetworkInterface& i : all) {
    if (!IsUsable(i)) continue;
    const auto entries = i.addressEntries();
    for (const QNetworkAddressEntry& e : entries) {
      // The first usable interface, in allInterfaces order, with an IPv4 entry wins; the MAC comes
      // from the interface, the mask from that entry.
      if (e.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
      NetworkInterfaceInfo info;
      info.ip = e.ip().toString();
      info.mac = i.hardwareAddress();
      info.mask = e.netmask().toString();
      return info;
    }
  }
  return std::nullopt;
}

QString AutoLangageFor(const QLocale& locale) {
  // Only the language is compared, so French of any country gives "1".
  return locale.language() == QLocale::French ? QStringLiteral("1") : QStringLiteral("0");
}

QString AutoLangage() {
  if (hooks().autoLangage) return hooks().autoLangage();
  return AutoLangageFor(QLocale::system());
}

int ShowModal(QDialog* dialog) { return RunDialog(dialog, hooks().showModal); }

std::optional<QColor> PickColor(const QString& prompt, QColor initial) {
  if (hooks().pickColor) return hooks().pickColor(prompt, initial);
  const QColor c = QColorDialog::getColor(initial, DialogParent(), prompt);
  if (!c.isValid()) return std::nullopt;
  return c;
}

QString SaveFile(const QString& title, const QString& prompt, const QString& proposed,
                 const QString& filter) {
  // The hook receives no filter.
  if (hooks().saveFile) return hooks().saveFile(title, prompt, proposed);
  QString start = proposed;
  // A relative proposal such as "report.jpg" becomes "report.jpg" in the home folder.
  if (!start.isEmpty() && QDir::isRelativePath(start)) start = QDir::home().absoluteFilePath(start);
  QFileDialog dialog(DialogParent(), title.isEmpty() ? prompt : title, start, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // A name typed without an extension takes the filter's first one, before the dialog
  // asks whether to replace an existing file.
  static const QRegularExpression firstSuffix(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
  // The first "*.ext" in the filter wins: "JPEG (*.jpg *.jpeg)" gives the default suffix "jpg".
  const QRegularExpressionMatch m = firstSuffix.match(filter);
  if (m.hasMatch()) dialog.setDefaultSuffix(m.captured(1));
  if (dialog.exec() != QDialog::Accepted) return QString();
  // value(0) yields an empty string if the dialog returned no file.
  return dialog.selectedFiles().value(0);
}

int RunPageSetupDialog(QPageSetupDialog* d) { return RunDialog(d, hooks().pageSetupDialog); }

int RunPrintDialog(QPrintDialog* d) { return RunDialog(d, hooks().printDialog); }

}  // namespace platform
