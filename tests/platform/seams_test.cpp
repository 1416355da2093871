// System seams: every service answers through its hook when one is set, and the
// real services give sane answers on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QGuiApplication>
#include <QHostAddress>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <functional>
#include <set>

#include "modal_dialog.h"
#include "platform/Seams.h"

using namespace platform;

namespace {

TEST(Seams, HooksReplaceEveryService) {
  // Hooks set after this line last only until `scope` ends; the next test sees the real services
  // again.
  ScopedHooks scope;
  Hooks& h = hooks();
  h.screenAvailableArea = [] { return QRect(0, 22, 1440, 878); };
  h.screenDepth = [] { return 16; };
  h.shiftKeyDown = [] { return true; };
  // Returning `n - 1` shows the argument reaches the hook unchanged: 256 gives 255.
  h.randomInt = [](int n) { return n - 1; };
  QStringList opened;
  h.openUrl = [&](const QString& u) { opened << u; return true; };
  // This hook answers false, so the check below proves the wrapper passes the hook's answer on
  // instead of its own.
  h.openDocument = [&](const QString& p) { opened << p; return false; };
  h.systemName = [] { return QStringLiteral("Name"); };
  h.systemVersion = [] { return QStringLiteral("10.4.11"); };
  h.networkConnected = [] { return false; };
  h.firstInterface = [] { return NetworkInterfaceInfo{"10.0.0.2", "00:11:22:33:44:55", "255.0.0.0"}; };
  h.autoLangage = [] { return QStringLiteral("1"); };
  // Darkens `initial` only for the expected prompt, so one hook checks that both the prompt and
  // the starting colour arrive.
  h.pickColor = [](const QString& prompt, QColor initial) -> std::optional<QColor> {
    return prompt == QLatin1String("Dot colour") ? std::optional<QColor>(initial.darker()) : std::nullopt;
  };
  // Joining the three arguments in order shows they reach the hook in the order the wrapper was
  // called with.
  h.saveFile = [](const QString& t, const QString& p, const QString& n) { return t + p + n; };

  EXPECT_EQ(ScreenAvailableArea(), QRect(0, 22, 1440, 878));
  EXPECT_EQ(ScreenDepth(), 16);
  EXPECT_TRUE(ShiftKeyDown());
  EXPECT_EQ(RandomInt(256), 255);
  EXPECT_TRUE(OpenUrl(QStringLiteral("https://example.org/help")));
  EXPECT_FALSE(OpenDocument(QStringLiteral("/tmp/help.pdf")));
  // Both openers logged into the same list, so the order also proves each was called once, URL
  // first.
  EXPECT_EQ(opened, (QStringList{"https://example.org/help", "/tmp/help.pdf"}));
  EXPECT_EQ(SystemName(), QStringLiteral("Name"));
  EXPECT_EQ(SystemVersion(), QStringLiteral("10.4.11"));
  EXPECT_FALSE(NetworkConnected());
  ASSERT_TRUE(FirstInterface().has_value());
  EXPECT_EQ(FirstInterface()->mac, QStringLiteral("00:11:22:33:44:55"));
  EXPECT_EQ(AutoLangage(), QStringLiteral("1"));
  EXPECT_EQ(PickColor(QStringLiteral("Dot colour"), Qt::red), QColor(Qt::red).darker());
  EXPECT_EQ(PickColor(QStringLiteral("other"), Qt::red), std::nullopt);
  EXPECT_EQ(SaveFile("T", "P", "n.jpg"), QStringLiteral("TPn.jpg"));
}

TEST(Seams, ScopedHooksRestoreAndResetClears) {
  {
    ScopedHooks scope;
    hooks().screenDepth = [] { return 8; };
    {
      // A nested scope saves the outer scope's hooks and puts them back when it ends: depth 1
      // inside, 8 again after.
      ScopedHooks inner;
      hooks().screenDepth = [] { return 1; };
      EXPECT_EQ(ScreenDepth(), 1);
    }
    EXPECT_EQ(ScreenDepth(), 8);
  }
  // Once the outermost scope ends, the hook is an empty std::function again, which tests false.
  EXPECT_FALSE(hooks().screenDepth);
  hooks().randomInt = [](int) { return 7; };
  // ResetHooks empties hooks set outside any scope as well.
  ResetHooks();
  EXPECT_FALSE(hooks().randomInt);
}

TEST(Seams, RealScreenKeyboardAndRandom) {
  const QRect area = ScreenAvailableArea();
  EXPECT_FALSE(area.isEmpty());
  // With no hook the area is the primary screen's available geometry.
  EXPECT_EQ(area, QGuiApplication::primaryScreen()->availableGeometry());
  EXPECT_GT(ScreenDepth(), 0);
  // No key is held on the offscreen platform, so the real shift test reads false.
  EXPECT_FALSE(ShiftKeyDown());
  std::set<int> seen;
  // 2000 draws in [0, 4) should reach all four values; a stuck or off-by-one generator would leave
  // one out.
  for (int i = 0; i < 2000; ++i) {
    const int r = RandomInt(4);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 4);
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 4u);
  // A range of one or less, zero and negative included, always gives 0 rather than failing.
  EXPECT_EQ(RandomInt(1), 0);
  EXPECT_EQ(RandomInt(0), 0);
  EXPECT_EQ(RandomInt(-5), 0);
}

TEST(Seams, RealSystemTexts) {
  EXPECT_FALSE(SystemName().isEmpty());
  EXPECT_FALSE(SystemVersion().isEmpty());
  EXPECT_NE(SystemVersion(), QStringLiteral("unknown"));
}

TEST(Seams, RealNetworkInterfaceIsNotLoopback) {
  const auto first = FirstInterface();
  // Machines without a usable interface only log this and pass, so the test runs anywhere.
  if (!first) {
    GTEST_LOG_(INFO) << "no usable interface on this machine";
    return;
  }
  // Having a first interface implies the machine counts as connected.
  EXPECT_TRUE(NetworkConnected());
  const QHostAddress ip(first->ip);
  EXPECT_EQ(ip.protocol(), QAbstractSocket::IPv4Protocol) << first->ip.toStdString();
  EXPECT_FALSE(ip.isLoopback());
  EXPECT_EQ(QHostAddress(first->mask).protocol(), QAbstractSocket::IPv4Protocol);
  // An empty MAC is accepted; otherwise it must be six upper-case hex pairs joined by colons.
  EXPECT_TRUE(first->mac.isEmpty() ||
              QRegularExpression(QStringLiteral("^([0-9A-F]{2}:){5}[0-9A-F]{2}$")).match(first->mac).hasMatch())
      << first->mac.toStdString();
}

TEST(Seams, AutoLangageFollowsFrench) {
  // Any French locale gives "1", whatever the country; every other language, the C locale
  // included, gives "0".
  EXPECT_EQ(AutoLangageFor(QLocale(QLocale::French, QLocale::France)), QStringLiteral("1"));
  EXPECT_EQ(AutoLangageFor(QLocale(QLocale::French, QLocale::Canada)), QStringLiteral("1"));
  EXPECT_EQ(AutoLangageFor(QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("0"));
  EXPECT_EQ(AutoLangageFor(QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("0"));
  EXPECT_EQ(AutoLangageFor(QLocale::c()), QStringLiteral("0"));
  EXPECT_EQ(AutoLangage(), AutoLangageFor(QLocale::system()));
}

TEST(Seams, OpenersRefuseWhatCannotBeOpened) {
  // The real openers answer false for a missing file, an empty path or text that is not a URL,
  // instead of reporting success.
  EXPECT_FALSE(OpenDocument(QStringLiteral("/no/such/help.pdf")));
  EXPECT_FALSE(OpenDocument(QString()));
  EXPECT_FALSE(OpenUrl(QString()));
  EXPECT_FALSE(OpenUrl(QStringLiteral("not a url")));
}

TEST(Seams, ShowModalUsesTheHookAndTheDialogsResult) {
  QDialog dlg;
  {
    ScopedHooks scope;
    QDialog* seen = nullptr;
    // The hook gets the very dialog passed in, and its return value becomes ShowModal's result.
    hooks().showModal = [&](QDialog* d) { seen = d; return int(QDialog::Accepted); };
    EXPECT_EQ(ShowModal(&dlg), QDialog::Accepted);
    EXPECT_EQ(seen, &dlg);
  }
  // Outside the scope, a null dialog gives Rejected on the real path.
  EXPECT_EQ(ShowModal(nullptr), QDialog::Rejected);
  // The real path runs the dialog's own loop until the dialog ends it, and gives the
  // result it ended with.
  const struct {
    const char* how;
    std::function<void(QDialog*)> end;
    int result;
  } ends[] = {
      {"done", [](QDialog* d) { d->done(QDialog::Accepted); }, QDialog::Accepted},
      {"reject", [](QDialog* d) { d->reject(); }, QDialog::Rejected},
  };
  // Each case runs ShowModal for real while the second lambda checks it got the same dialog and
  // ends it one way; ShowModal must return the result that ending set.
  for (const auto& e : ends) {
    SCOPED_TRACE(e.how);
    EXPECT_TRUE(InModalDialog<QDialog>([&] { EXPECT_EQ(ShowModal(&dlg), e.result); },
                                       [&](QDialog* d) {
                                         EXPECT_EQ(d, &dlg);
                                         e.end(d);
                                       }));
  }
}

TEST(Seams, RealColorPickerCancelledGivesNothing) {
  EXPECT_TRUE(InModalDialog<QColorDialog>(
      [] { EXPECT_EQ(PickColor(QStringLiteral("Dot colour"), Qt::red), std::nullopt); },
      [](QColorDialog* d) {
        // The prompt becomes the picker's title, which is how the callback checks it is the right
        // dialog.
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Dot colour"));
        // Closing the picker without choosing counts as cancelling, so PickColor gives nothing.
        d->close();
      }));
}

TEST(Seams, PrintDialogRunnersUseTheirHooks) {
  QPrinter printer;
  QPageSetupDialog setup(&printer);
  QPrintDialog print(&printer);
  ScopedHooks scope;
  int calls = 0;
  // Each runner has its own hook and hands it its own dialog; `calls` reaching 2 shows each was
  // used once.
  hooks().pageSetupDialog = [&](QPageSetupDialog* d) { ++calls; EXPECT_EQ(d, &setup); return int(QDialog::Accepted); };
  hooks().printDialog = [&](QPrintDialog* d) { ++calls; EXPECT_EQ(d, &print); return int(QDialog::Rejected); };
  EXPECT_EQ(RunPageSetupDialog(&setup), QDialog::Accepted);
  EXPECT_EQ(RunPrintDialog(&print), QDialog::Rejected);
  EXPECT_EQ(calls, 2);
  // A null dialog gives Rejected from either runner.
  EXPECT_EQ(RunPrintDialog(nullptr), QDialog::Rejected);
  EXPECT_EQ(RunPageSetupDialog(nullptr), QDialog::Rejected);
}

}  // namespace
