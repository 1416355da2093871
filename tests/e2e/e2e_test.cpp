// The whole program, end to end: started as its entry starts it, under its own
// application object, on the offscreen platform with a configuration folder of its own.
// Every dialog and message is answered through the seams; the mouse and the buttons get
// real events.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QNetworkProxy>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QDir>
#include <QLinearGradient>
#include <cmath>
#include <functional>
#include <new>
#include <stdexcept>

#include "app/App.h"
#include "app/AppSvcPage.h"
#include "app/MainMenuBar.h"
#include "app/MenuAccessors.h"
#include "app/Startup.h"
#include "app/TarveloApplication.h"
#include "platform/DrawingThreads.h"
#include "platform/Guard.h"
#include "app/pdf_page_setup.h"
#include "geometry/TEchelle.h"
#include "geometry/TPtDbl.h"
#include "geometry/TRectDbl.h"
#include "numfields/PrefsDlg.h"
#include "phasespace/MW.h"
#include "phasespace/Monitor.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "state_wait.h"
#include "texts/AutoLangModule.h"
#include "texts/SabirBasic.h"
#include "update/SUUpdaterMBS.h"
#include "update/SparkleModule.h"
#include "update/update_fixture.h"   // LoopbackServer

namespace {

// Lets the event loop run until `done` holds, for at most two minutes: far more than a
// busy machine needs, and more than the update check's own deadline.
bool WaitUntil(const std::function<bool()>& done) {
  const QDeadlineTimer limit(120000);
  while (!done() && !limit.hasExpired()) QTest::qWait(10);
  return done();
}

// Runs the event loop until the program quits. A quit that never comes fails the test
// with `failure` after `boundMs` instead of hanging the run. Returns the loop's code.
int ExecUntilQuit(int boundMs, const char* failure) {
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [failure] {
    ADD_FAILURE() << failure;
    QCoreApplication::exit(1);
  });
  safety.start(boundMs);
  const int code = QCoreApplication::exec();
  safety.stop();
  return code;
}

QStringList Lines(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n') : QStringList();
}

QStringList PrefsLines(int32_t langage, bool automatic) {
  return {"PrefsVersion", "2",           "Ref Length", "109.00000",
          "Units",        "0",           "Langage",    QString::number(langage),
          "Orientation",  "2",           "CheckAtStart", "true",
          automatic ? "1" : "0",         ""};
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // A program that has not started yet: no application object, menu bar, update
    // checker or texts, and no preferences in the configuration folder.
    delete MW::Existing();
    App::ResetForTests();
    MainMenuBar::ResetForTests();
    SparkleModule::ResetForTests();
    SabirBasic::ResetForTests();
    AutoLangModule::ResetForTests();
    QuitConfirmed() = false;
    QDir(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Quorvane").removeRecursively();
    // Only the loopback feed is ever reached, and never through a proxy.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    feed.body =
        "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><item><title>Tarvelo 0.0.1</title>"
        "<enclosure url=\"https://www.quorvane.example/t.zip\" version=\"0.0.1\"/></item>"
        "</channel></rss>";
    QDir(dir.path()).mkpath("Sparkle.framework");
    QFile settings(dir.path() + "/Sparkle.framework/UpdateSettings.ini");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("FeedURL=" + feed.Url().toUtf8() + "\n");
    settings.close();
    SparkleModule::SetFrameworkFolderForTests(platform::FolderItem(dir.path()).Child("Sparkle.framework"));

    // A page setup that prints into a PDF file: A4 at 72 dots per inch.
    AppSvc::PageSetupMaker() = [this] { return MakePdfPageSetup(dir.path() + "/page.pdf"); };

    auto& h = platform::hooks();
    h.screenAvailableArea = [] { return QRect(0, 22, 1280, 778); };
    h.screenDepth = [] { return 24; };
    h.autoLangage = [] { return QStringLiteral("0"); };
    h.networkConnected = [] { return true; };
    h.firstInterface = [] {
      return std::optional<platform::NetworkInterfaceInfo>(
          platform::NetworkInterfaceInfo{"10.1.2.3", "AA:BB:CC:DD:EE:FF", "255.255.255.0"});
    };
    h.shiftKeyDown = [this] { return shift; };
    h.randomInt = [](int) { return 170; };
    h.showModal = [this](QDialog* d) { return Answer(d); };
    h.saveFile = [this](const QString& title, const QString& prompt, const QString& proposed) {
      saveAsked << title << prompt << proposed;
      return dir.path() + "/phase.jpg";
    };
    h.printDialog = [this](QPrintDialog* d) {
      ++printed;
      EXPECT_EQ(d->printer(), App::Get()->PtrSp.get());
      return int(QDialog::Accepted);
    };
    h.openUrl = [](const QString& url) {
      ADD_FAILURE() << "nothing is opened: " << url.toStdString();
      return false;
    };
    h.openDocument = h.openUrl;
    h.pickColor = [](const QString&, QColor) {
      ADD_FAILURE() << "no colour is picked";
      return std::optional<QColor>();
    };
  }
  void TearDown() override {
    SparkleModule::ResetForTests();   // drops a check still under way
    OpenStepObserver() = nullptr;
    MWCanvas::PopupHook = nullptr;
    AppSvc::PageSetupMaker() = nullptr;
  }

  // Every modal dialog: shown, looked at, confirmed with a real click on OK.
  int Answer(QDialog* d) {
    dialogs << d->metaObject()->className();
    d->show();
    // Looked at once it is on the screen, as a person does: a dialog answered before the
    // window system has put it up could be lost to the window manager at its next showing.
    EXPECT_TRUE(WaitExposed(d)) << dialogs.last().toStdString() << " never reached the screen";
    QCoreApplication::processEvents();
    if (auto* prefs = qobject_cast<PrefsDlg*>(d)) {
      if (onPrefs) onPrefs(prefs);
    } else {
      auto* cancel = d->findChild<QPushButton*>("PBCancel");
      firstDialogsWithoutCancel << (cancel && !cancel->isVisibleTo(d));
    }
    auto* ok = d->findChild<QPushButton*>("PBOk");
    if (!ok) {
      ADD_FAILURE() << "a dialog without OK: " << dialogs.last().toStdString();
      return QDialog::Rejected;
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible()) << dialogs.last().toStdString();
    return d->result();
  }
  // Chooses a row of the language pop-up with the arrow keys, as a user would.
  static void ChooseLanguageRow(PrefsDlg* d, int row) {
    QComboBox* p = d->PPLangage;
    for (int i = 0; i < 3 && p->currentIndex() != row; ++i)
      QTest::keyClick(p, p->currentIndex() < row ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(p->currentIndex(), row);
  }

  // Mouse events on the canvas.
  void Move(const QPoint& p) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), mw->Cnvs->mapToGlobal(QPointF(p)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mw->Cnvs, &e);
  }
  void Click(const QPoint& p, Qt::KeyboardModifiers m = {}) {
    QTest::mouseClick(mw->Cnvs, Qt::LeftButton, m, p);
  }
  // The canvas pixel of a point of the phase plane in the current view.
  QPoint Pixel(double x, double v) const {
    const TEchelle& s = *mw->MyScale;
    return QPoint(platform::ToInt32(x * s.alpha->xx + s.beta->xx),
                  platform::ToInt32(v * s.alpha->yy + s.beta->yy));
  }

  QTemporaryDir dir;
  LoopbackServer feed;
  platform::ScopedHooks keep;
  platform::MsgBoxRecorder boxes;
  MW* mw = nullptr;
  bool shift = false;
  int printed = 0;
  QStringList dialogs;
  QList<bool> firstDialogsWithoutCancel;
  QStringList saveAsked;
  std::function<void(PrefsDlg*)> onPrefs;
};

TEST_F(EndToEnd, StartWorkAndQuit) {
  ASSERT_NE(qobject_cast<TarveloApplication*>(QCoreApplication::instance()), nullptr);
  QStringList steps;
  OpenStepObserver() = [&](int step, const char*) { steps << QString::number(step); };
  boxes.AnswerAllWith(platform::kMsgOk);

  // ---- Start: the main window is made hidden; the event loop then serves the open
  // event, whose last step starts the update check, answered by the loopback feed.
  StartTarvelo();
  mw = MW::Existing();
  ASSERT_NE(mw, nullptr);
  EXPECT_FALSE(mw->isVisible());
  ASSERT_TRUE(WaitUntil([&] { return boxes.shown.size() >= 2; }));
  App* a = App::Get();
  QStringList all;
  for (int i = 1; i <= 27; ++i) all << QString::number(i);
  EXPECT_EQ(steps, all);
  EXPECT_EQ(dialogs, (QStringList{"ParamDlg", "ScanDlg"}));
  EXPECT_EQ(firstDialogsWithoutCancel, (QList<bool>{true, true}));
  EXPECT_EQ(feed.requests, 1);
  EXPECT_TRUE(SparkleModule::gSparkleOn);
  EXPECT_EQ(boxes.shown[0].text, SparkleModule::StrWarningForUpdate);
  EXPECT_EQ(boxes.shown[0].code, 0);
  EXPECT_EQ(boxes.shown[1].text, "Your application Tarvelo is uptodate.");
  EXPECT_EQ(boxes.shown[1].code, platform::kMsgNote);

  // The window placed on the screen, with its title.
  EXPECT_TRUE(mw->isVisible());
  EXPECT_EQ(mw->windowTitle(), QStringLiteral("Tarvelo  Version %1.%2.%3 (Build %4)")
                                   .arg(App::MajorVersion())
                                   .arg(App::MinorVersion())
                                   .arg(App::BugVersion())
                                   .arg(App::NonReleaseVersion()));
  EXPECT_EQ(mw->geometry().topLeft(), QPoint(42, 42));
  EXPECT_EQ(mw->Cnvs->size(), QSize(1140, 656));
  EXPECT_EQ(a->IPAdress, "10.1.2.3");

  // The preferences file, made in the user's configuration folder, line by line.
  const QString prefs = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Quorvane/MacPrefsTarvelo.txt";
  EXPECT_EQ(a->PrefFile, prefs);
  EXPECT_EQ(Lines(prefs), PrefsLines(0, true));

  // The first trajectory: 2,020 section points in red, positions folded into the plane.
  ASSERT_EQ(mw->NbrOfNotedPoints, 2020);
  EXPECT_EQ(mw->NbrTrajectoires, 1);
  int folded = 0;
  for (int i = 0; i < 2020; ++i) {
    if (std::isfinite(mw->STVn[i]) && std::fabs(mw->STxn[i]) <= 3.14159265 &&
        mw->STColor[i] == QColor(255, 0, 0))
      ++folded;
  }
  EXPECT_EQ(folded, 2020);

  // The menus as a finished start leaves them.
  EXPECT_FALSE(MenuOpenRecent()->Visible());
  EXPECT_TRUE(MenuSavePict()->Visible());
  EXPECT_TRUE(MenuBackOriginal()->Visible());
  EXPECT_TRUE(MenuRedraw()->Visible());
  EXPECT_TRUE(a->PrinterExist);
  EXPECT_TRUE(MenuPrint()->Visible());
  EXPECT_TRUE(FilePrtOptions()->Visible());
  EXPECT_TRUE(MenuCheckUpdate()->Visible());

  // ---- A shift-click adds a trajectory from the point under the mouse.
  const QPoint start = Pixel(1.5, 0.5);
  Move(start);
  const TPtDbl from = *mw->UserPos;
  shift = true;
  Click(start, Qt::ShiftModifier);
  shift = false;
  EXPECT_EQ(mw->NbrTrajectoires, 2);
  ASSERT_EQ(mw->NbrOfNotedPoints, 4040);
  EXPECT_EQ(mw->STColor[2020], mw->GetColor(170));
  EXPECT_NEAR(from.xx, 1.5, 0.02);
  EXPECT_NEAR(from.yy, 0.5, 0.02);

  // ---- A rectangle selected with the mouse (press, move, press and release at the
  // opposite corner), zoomed into through the contextual menu.
  const QPoint corner1 = Pixel(0.5, 1.5);
  const QPoint corner2 = Pixel(2.5, -1.5);
  Move(corner1);
  const TPtDbl u1 = *mw->UserPos;
  Click(corner1);
  Move(corner2);
  const TPtDbl u2 = *mw->UserPos;
  QTest::mousePress(mw->Cnvs, Qt::LeftButton, {}, corner2);
  QTest::mouseRelease(mw->Cnvs, Qt::LeftButton, {}, corner2);
  ASSERT_TRUE(mw->ScanningRectOn);
  EXPECT_EQ(mw->ScanningWidth, corner2.x() - corner1.x());
  EXPECT_EQ(mw->ScanningHeight, corner2.y() - corner1.y());
  QStringList offered;
  MWCanvas::PopupHook = [&](QMenu* menu, const QPoint&) -> QAction* {
    QAction* zoom = nullptr;
    for (QAction* act : menu->actions()) {
      offered << act->data().toString();
      if (act->data().toString() == "zoomtowindow") zoom = act;
    }
    return zoom;
  };
  // A right press, then the menu request that the window system makes of it.
  QTest::mousePress(mw->Cnvs, Qt::RightButton, {}, corner2);
  QContextMenuEvent request(QContextMenuEvent::Mouse, corner2, mw->Cnvs->mapToGlobal(corner2));
  QApplication::sendEvent(mw->Cnvs, &request);
  QTest::mouseRelease(mw->Cnvs, Qt::RightButton, {}, corner2);
  EXPECT_TRUE(offered.contains("zoomtowindow"));
  EXPECT_TRUE(offered.contains("zoomandscanwindow"));
  const TRectDbl view = *mw->MyScale->xRect;
  EXPECT_DOUBLE_EQ(view.xMin, u1.xx);
  EXPECT_DOUBLE_EQ(view.xMax, u2.xx);
  EXPECT_DOUBLE_EQ(view.yMin, u2.yy);
  EXPECT_DOUBLE_EQ(view.yMax, u1.yy);
  EXPECT_FALSE(mw->OriginalWindowIsOn);
  EXPECT_FALSE(mw->ScanningRectOn);
  EXPECT_EQ(mw->NbrOfNotedPoints, 4040);

  // ---- The Scan button scans the view: a 3 x 3 grid, all of it right of x = 0.
  QTest::mouseClick(mw->PBScan, Qt::LeftButton);
  EXPECT_EQ(mw->NbrTrajectoires, 11);
  EXPECT_EQ(mw->NbrOfNotedPoints, 4040 + 9 * 2020);
  EXPECT_EQ(a->DotSize, 2);   // the scan's larger dots are for the zoomed view only
  EXPECT_TRUE(mw->STError->text().contains(" < x(t=0) < "));
  EXPECT_DOUBLE_EQ(mw->MyScale->xRect->xMin, view.xMin);

  // ---- The picture saved as JPEG through the File menu.
  MenuSavePict()->Action()->trigger();
  EXPECT_EQ(saveAsked, (QStringList{"Picture save", "Choose the savegard name...", "Untitled.jpg"}));
  EXPECT_EQ(a->CurrentPictureFileName, "phase.jpg");
  QImage saved;
  ASSERT_TRUE(saved.load(dir.path() + "/phase.jpg", "JPEG"));
  // The plot under a band that holds the information line.
  ASSERT_EQ(saved.width(), mw->MyPict->width());
  const int band = saved.height() - mw->MyPict->height();
  ASSERT_GT(band, 0);
  {
    const QImage shown = mw->MyPict->convertToFormat(QImage::Format_RGB32);
    const QImage jpeg = saved.copy(0, band, saved.width(), shown.height()).convertToFormat(QImage::Format_RGB32);
    double diff = 0.0;
    int coloured = 0;
    for (int y = 0; y < jpeg.height(); y += 2) {
      for (int x = 0; x < jpeg.width(); x += 2) {
        const QRgb p = shown.pixel(x, y), q = jpeg.pixel(x, y);
        diff += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        if (QColor(p).hsvSaturation() > 200) ++coloured;
      }
    }
    EXPECT_LT(diff / (jpeg.width() / 2 * jpeg.height() / 2 * 3), 6.0);
    EXPECT_GT(coloured, 1000);   // the scan's coloured dots are in the picture
  }

  // ---- Printed to a PDF file through the File menu: one page.
  MenuPrint()->Action()->trigger();
  EXPECT_EQ(printed, 1);
  QFile pdf(dir.path() + "/page.pdf");
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray pdfBytes = pdf.readAll();
  EXPECT_TRUE(pdfBytes.startsWith("%PDF"));
  EXPECT_EQ(QString::fromLatin1(pdfBytes).count(QRegularExpression("/Type\\s*/Page(?!s)")), 1);
  const QString renderer = QStandardPaths::findExecutable("pdftoppm");
  if (!renderer.isEmpty()) {
    ASSERT_EQ(QProcess::execute(renderer, {"-r", "72", "-png", "-singlefile", pdf.fileName(),
                                           dir.path() + "/page"}),
              0);
    const QImage page(dir.path() + "/page.png");
    ASSERT_EQ(page.size(), QSize(842, 595));   // landscape A4
    int coloured = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (QColor(page.pixel(x, y)).hsvSaturation() > 200) ++coloured;
    EXPECT_GT(coloured, 500);
  }

  // ---- French, then English again, through the preferences dialog's pop-up.
  QStringList captionsWhileShown;
  onPrefs = [&](PrefsDlg* d) {
    ChooseLanguageRow(d, 2);
    captionsWhileShown << FichierMenu()->Text() << d->windowTitle();
  };
  EXPECT_FALSE(AidePreferences()->Action() == nullptr);
  AidePreferences()->Action()->trigger();
  EXPECT_EQ(captionsWhileShown.value(0), "&Fichier");   // applied at once
  EXPECT_EQ(SabirBasic::Langage, 1);
  EXPECT_EQ(SabirBasic::Warning, "Attention");
  EXPECT_EQ(FichierMenu()->Text(), "&Fichier");
  EXPECT_EQ(Lines(prefs), PrefsLines(1, false));
  onPrefs = [&](PrefsDlg* d) { ChooseLanguageRow(d, 1); };
  AidePreferences()->Action()->trigger();
  EXPECT_EQ(SabirBasic::Langage, 0);
  EXPECT_EQ(FichierMenu()->Text(), "&File");
  EXPECT_EQ(SabirBasic::Warning, "Warning");
  EXPECT_EQ(Lines(prefs), PrefsLines(0, false));
  EXPECT_EQ(dialogs, (QStringList{"ParamDlg", "ScanDlg", "PrefsDlg", "PrefsDlg"}));

  // ---- Quitting. Nothing in the program marks a change, so nothing would be asked;
  // with a change marked the question comes, and Cancel keeps the program running.
  platform::MenuItem* quit = MainMenuBar::Get()->Find("FileQuit");
  ASSERT_NE(quit, nullptr);
  EXPECT_FALSE(a->SomeThingHasChanged);
  a->SomeThingHasChanged = true;
  boxes.Queue(platform::kMsgCancel);
  quit->Action()->trigger();
  EXPECT_TRUE(mw->isVisible());
  EXPECT_TRUE(a->SomeThingHasChanged);
  // Yes quits: the event loop ends and the windows close.
  boxes.Queue(platform::kMsgYes);
  bool aboutToQuit = false;
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [&] { aboutToQuit = true; });
  QTimer::singleShot(0, [quit] { quit->Action()->trigger(); });
  EXPECT_EQ(ExecUntilQuit(120000, "the quit command did not end the event loop"), 0);
  EXPECT_TRUE(aboutToQuit);
  EXPECT_FALSE(a->SomeThingHasChanged);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(MW::Existing() == nullptr || !MW::Existing()->isVisible());

  // Every message the run showed, in order.
  ASSERT_EQ(boxes.shown.size(), 4u);
  for (size_t i : {size_t(2), size_t(3)}) {
    EXPECT_EQ(boxes.shown[i].text, "Do you want to save your changes ?");
    EXPECT_EQ(boxes.shown[i].code, platform::kMsgYesNoCancel);
    EXPECT_EQ(boxes.shown[i].title, "Warning!");
  }
  EXPECT_TRUE(boxes.unanswered.empty());
}

// Closing the main window quits, even while the progress window of the first run is
// still shown (it has no close button of its own and would keep the program running).
TEST_F(EndToEnd, ClosingTheMainWindowQuits) {
  boxes.AnswerAllWith(platform::kMsgOk);
  bool progressShown = false;
  bool closed = false;
  OpenStepObserver() = [&](int step, const char*) {
    if (step != 27) return;
    // As soon as the open event has ended, the user closes the main window.
    QTimer::singleShot(0, [&] {
      progressShown = Monitor::Existing() && Monitor::Existing()->isVisible();
      closed = MW::Existing() && MW::Existing()->close();
    });
  };
  StartTarvelo();
  EXPECT_EQ(ExecUntilQuit(120000, "closing the main window did not end the event loop"), 0);
  EXPECT_TRUE(progressShown);
  EXPECT_TRUE(closed);
  EXPECT_EQ(dialogs, (QStringList{"ParamDlg", "ScanDlg"}));
}

// An error in an event handler is caught at the handler's own edge, shown in a message
// with the program's title, and the program goes on with the next event; nothing is
// thrown through the event dispatch.
class ThrowsOnPress : public QWidget {
 protected:
  void mousePressEvent(QMouseEvent*) override {
    platform::AtEdge([] { throw 42; });
  }
};

TEST(EscapedErrors, AreShownAndTheProgramGoesOn) {
  ASSERT_NE(qobject_cast<TarveloApplication*>(QCoreApplication::instance()), nullptr);
  SabirBasic::Langage = 0;
  SabirBasic::SetLangage();
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);

  QPushButton button;
  int clicks = 0;
  bool failing = true;
  QObject::connect(&button, &QPushButton::clicked, platform::Guarded([&] {
    ++clicks;
    if (failing) throw std::runtime_error("the button broke");
  }));
  button.show();
  ThrowsOnPress widget;
  widget.resize(50, 50);
  widget.show();

  struct Case {
    const char* what;
    std::function<void()> provoke;
    QString text;
  };
  const Case cases[] = {
      {"button click", [&] { QTest::mouseClick(&button, Qt::LeftButton); }, "the button broke"},
      {"mouse press", [&] { QTest::mouseClick(&widget, Qt::LeftButton); }, "Unexpected error"},
      {"timer",
       [] {
         bool fired = false;
         QTimer::singleShot(0, platform::Guarded([&fired] {
           fired = true;
           throw std::logic_error("the timer broke");
         }));
         WaitUntil([&] { return fired; });
       },
       "the timer broke"},
      // Memory that could not be had is said in the program's words, not the system's.
      {"out of memory", [&] { platform::AtEdge([] { throw std::bad_alloc(); }); }, "Out of memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = boxes.shown.size();
    c.provoke();
    ASSERT_EQ(boxes.shown.size(), before + 1);
    EXPECT_EQ(boxes.shown.back().text, c.text);
    EXPECT_EQ(boxes.shown.back().code, platform::kMsgStop);
    EXPECT_EQ(boxes.shown.back().title, "Warning !");
  }
  SabirBasic::Langage = 1;
  SabirBasic::SetLangage();
  platform::AtEdge([] { throw std::bad_alloc(); });
  EXPECT_EQ(boxes.shown.back().text, "Mémoire insuffisante");
  SabirBasic::Langage = 0;
  SabirBasic::SetLangage();
  // The program goes on: the same button works at the next click.
  failing = false;
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(boxes.shown.size(), 5u);
}

// The threads Qt's drawing hands its large fills to are made by the application object
// and kept: fills long after the start need no new thread, which a memory or thread
// limit could refuse and leave the window waiting for ever.
TEST(DrawingThreads, AreStartedOnceAndKept) {
  auto* app = qobject_cast<TarveloApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  EXPECT_TRUE(app->CanDraw());
  QThreadPool* pool = QThreadPool::globalInstance();
  EXPECT_EQ(pool->expiryTimeout(), -1);
  EXPECT_GE(pool->maxThreadCount(), 1);
  EXPECT_LE(pool->maxThreadCount(), platform::kDrawingThreads);
  const auto threads = [] { return QDir(QStringLiteral("/proc/self/task")).count(); };
  // Large fills, split over the pool: the second, after a pause, on the same threads.
  const auto fill = [] {
    QImage image(1200, 1200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1200, 1200);
    g.setColorAt(0, Qt::red);
    g.setColorAt(1, Qt::blue);
    p.fillRect(image.rect(), g);
    p.end();
    return image.pixel(600, 600) != image.pixel(0, 0);
  };
  ASSERT_TRUE(fill());
  const auto before = threads();
  QTest::qWait(200);
  ASSERT_TRUE(fill());
  EXPECT_EQ(threads(), before);
}

}  // namespace
