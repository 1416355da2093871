// Message boxes: the recorder that answers them in tests, the real boxes' buttons,
// icons and answers (checked without running them modally), and their size: whole
// titles and whole lines of ordinary length.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <map>

#include "platform/MsgBox.h"
#include "state_wait.h"

using namespace platform;

namespace {

TEST(MsgBoxRecorder, RecordsAndAnswersInOrder) {
  MsgBoxRecorder rec;
  rec.Queue(kMsgYes);
  rec.Queue(kMsgCancel);
  EXPECT_EQ(MsgBox(QStringLiteral("Save?"), kMsgYesNoCancel, QStringLiteral("Warning !")), kMsgYes);
  EXPECT_EQ(MsgBox(QStringLiteral("Quit?"), kMsgYesNoCancel, QStringLiteral("Warning!")), kMsgCancel);
  ASSERT_EQ(rec.shown.size(), 2u);
  EXPECT_EQ(rec.shown[0].text, QStringLiteral("Save?"));
  EXPECT_EQ(rec.shown[0].code, kMsgYesNoCancel);
  EXPECT_EQ(rec.shown[1].title, QStringLiteral("Warning!"));
  EXPECT_TRUE(rec.unanswered.empty());
}

TEST(MsgBoxRecorder, TextOnlyFormAndDefaultAnswer) {
  MsgBoxRecorder rec;
  rec.AnswerAllWith(kMsgOk);
  EXPECT_EQ(MsgBox(QStringLiteral("Unable to find file x.pdf.\nTry to locate the file on the web.")), kMsgOk);
  EXPECT_EQ(MsgBox(QStringLiteral("again")), kMsgOk);
  ASSERT_EQ(rec.shown.size(), 2u);
  EXPECT_EQ(rec.shown[0].code, 0);
  EXPECT_TRUE(rec.shown[0].title.isEmpty());
  EXPECT_TRUE(rec.unanswered.empty());
}

TEST(MsgBoxRecorder, NestedRecordersTakeTurns) {
  MsgBoxRecorder outer;
  outer.AnswerAllWith(kMsgNo);
  {
    MsgBoxRecorder inner;
    inner.Queue(kMsgYes);
    EXPECT_EQ(MsgBox(QStringLiteral("a"), kMsgYesNoCancel, QString()), kMsgYes);
    EXPECT_EQ(inner.shown.size(), 1u);
  }
  EXPECT_EQ(MsgBox(QStringLiteral("b"), kMsgYesNoCancel, QString()), kMsgNo);
  EXPECT_EQ(outer.shown.size(), 1u);
}

// An unanswered message reaches the reporter, which fails the running test.
TEST(MsgBoxRecorder, UnansweredMessagesReachTheReporter) {
  QStringList reported;
  MsgBoxFailureReporter previous =
      SetMsgBoxFailureReporter([&](const QString& d) { reported << d; });
  {
    MsgBoxRecorder rec;
    EXPECT_EQ(MsgBox(QStringLiteral("Read error."), kMsgCaution, QStringLiteral("Warning !")), kMsgOk);
    EXPECT_EQ(MsgBox(QStringLiteral("Delete?"), kMsgYesNo, QString()), kMsgNo);
    EXPECT_EQ(rec.unanswered.size(), 2u);
    EXPECT_EQ(MsgBox(QStringLiteral("Save?"), kMsgYesNoCancel, QString()), kMsgCancel);
  }
  SetMsgBoxFailureReporter(previous);
  ASSERT_EQ(reported.size(), 3);
  EXPECT_TRUE(reported[0].contains(QStringLiteral("Read error.")));
  EXPECT_TRUE(reported[0].contains(QStringLiteral("48")));
  EXPECT_TRUE(previous) << "including <gtest/gtest.h> first installs the failing reporter";
}

TEST(MsgBoxRecorder, NoReporterAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        SetMsgBoxFailureReporter({});
        MsgBoxRecorder rec;
        MsgBox(QStringLiteral("nobody answers"));
      },
      "Unanswered message box");
}

TEST(MsgBox, DismissalAnswers) {
  EXPECT_EQ(DefaultAnswerFor(0), kMsgOk);
  EXPECT_EQ(DefaultAnswerFor(kMsgStop), kMsgOk);
  EXPECT_EQ(DefaultAnswerFor(kMsgCaution), kMsgOk);
  EXPECT_EQ(DefaultAnswerFor(kMsgYesNoCancel), kMsgCancel);
  EXPECT_EQ(DefaultAnswerFor(kMsgYesNo), kMsgNo);
  EXPECT_EQ(DefaultAnswerFor(kMsgNote), kMsgOk);
  EXPECT_EQ(DefaultAnswerFor(33), kMsgCancel);
}

struct BoxCase {
  int code;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton;
};

TEST(MsgBox, RealBoxesHaveTheCodesButtonsAndIcons) {
  const BoxCase cases[] = {
      {0, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok},
      {16, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok},
      {48, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
      {51, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes},
      {52, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
      {64, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok},
      {51 + 256, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No},
      {33, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok},
  };
  for (const BoxCase& c : cases) {
    auto box = MakeMessageBox({QStringLiteral("text"), c.code, QStringLiteral("Attention !")});
    EXPECT_EQ(box->text(), QStringLiteral("text"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Attention !"));
    EXPECT_EQ(box->icon(), c.icon) << c.code;
    EXPECT_EQ(box->standardButtons(), c.buttons) << c.code;
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(c.defaultButton)) << c.code;
  }
  auto plain = MakeMessageBox({QStringLiteral("only text"), 0, QString()});
  EXPECT_TRUE(plain->windowTitle().isEmpty());
}

TEST(MsgBox, RealBoxAnswers) {
  const struct { QMessageBox::StandardButton pressed; int answer; } clicks[] = {
      {QMessageBox::Yes, kMsgYes}, {QMessageBox::No, kMsgNo}, {QMessageBox::Cancel, kMsgCancel}};
  for (const auto& c : clicks) {
    auto box = MakeMessageBox({QStringLiteral("Save?"), kMsgYesNoCancel, QString()});
    box->button(c.pressed)->click();
    EXPECT_EQ(AnswerOf(*box, kMsgYesNoCancel), c.answer);
  }
  // Escape, the close button, or no choice at all: Cancel.
  auto esc = MakeMessageBox({QStringLiteral("Save?"), kMsgYesNoCancel, QString()});
  QTest::keyClick(esc.get(), Qt::Key_Escape);
  EXPECT_EQ(AnswerOf(*esc, kMsgYesNoCancel), kMsgCancel);
  auto closed = MakeMessageBox({QStringLiteral("Save?"), kMsgYesNoCancel, QString()});
  closed->show();
  closed->close();
  EXPECT_EQ(AnswerOf(*closed, kMsgYesNoCancel), kMsgCancel);
  auto none = MakeMessageBox({QStringLiteral("Save?"), kMsgYesNoCancel, QString()});
  EXPECT_EQ(AnswerOf(*none, kMsgYesNoCancel), kMsgCancel);
  auto ok = MakeMessageBox({QStringLiteral("Read error."), kMsgCaution, QString()});
  ok->button(QMessageBox::Ok)->click();
  EXPECT_EQ(AnswerOf(*ok, kMsgCaution), kMsgOk);
}

// The program's boxes in both languages: short texts under longer titles, and lines of
// ordinary length.
struct FitCase {
  const char* text;
  const char* title;
  int code;
};
const FitCase kFitCases[] = {
    {"Out of memory", "Warning !", kMsgStop},
    {"M\u00e9moire insuffisante", "Attention !", kMsgStop},
    {"Out of memory", "Write error.", kMsgStop},
    {"M\u00e9moire insuffisante", "Erreur d'\u00e9criture.", kMsgStop},
    {"The printable area of this page is empty: nothing was printed.", "Warning !", kMsgCaution},
    {"La zone imprimable de cette page est vide : rien n'a \u00e9t\u00e9 imprim\u00e9.",
     "Attention !", kMsgCaution},
    {"No web browser could open the help on the web either. Its address is:\n"
     "https://www.example.org/Tarvelo/Contents/Help/MacHelpTarveloEnglish.pdf",
     "", 0},
    {"Aucun navigateur web n'a pu ouvrir non plus l'aide sur le web. Son adresse est :\n"
     "https://www.example.org/Tarvelo/Contents/Help/MacHelpTarveloFrench.pdf",
     "", 0},
    // A newer version's download page that nothing opens, in the update texts' three
    // languages.
    {"No web browser could open the download page. Its address is:\n"
     "https://www.quorvane.example/download/Tarvelo-99.1.0?from=update&lang=all",
     "", kMsgNote},
    {"Aucun navigateur web n'a pu ouvrir la page de t\u00e9l\u00e9chargement. Son adresse "
     "est :\n"
     "https://www.quorvane.example/download/Tarvelo-99.1.0?from=update&lang=all",
     "", kMsgNote},
    {"Kein Webbrowser konnte die Download-Seite \u00f6ffnen. Ihre Adresse lautet:\n"
     "https://www.quorvane.example/download/Tarvelo-99.1.0?from=update&lang=all",
     "", kMsgNote},
    {"Voulez-vous enregistrer vos modifications ?", "Attention !", kMsgYesNoCancel},
    // The help's document that nothing opens, with its path where a build puts it.
    {"No PDF viewer was found to open the help file MacHelpTarveloEnglish.pdf.\n"
     "It is on this computer, to open with a program of your choice:\n"
     "/home/someone/src/tarvelo/build/Resources/Documentation Mac/MacHelpTarveloEnglish.pdf\n"
     "Try to locate the file on the web.",
     "", 0},
    {"Aucun lecteur PDF n'a \u00e9t\u00e9 trouv\u00e9 pour ouvrir le fichier d'aide "
     "MacHelpTarveloFrench.pdf.\n"
     "Il se trouve sur cet ordinateur, \u00e0 ouvrir avec le programme de votre choix :\n"
     "/home/someone/src/tarvelo/build/Resources/Documentation Mac/MacHelpTarveloFrench.pdf\n"
     "Essai pour localiser le fichier sur le web.",
     "", 0},
};

std::unique_ptr<QMessageBox> ShownBox(const FitCase& c) {
  auto box = MakeMessageBox({QString::fromUtf8(c.text), c.code, QString::fromUtf8(c.title)});
  box->show();
  EXPECT_TRUE(WaitExposed(box.get()));
  QApplication::processEvents();
  return box;
}

TEST(MsgBoxSize, TitlesAndLinesOfOrdinaryLengthShowWhole) {
  for (const FitCase& c : kFitCases) {
    SCOPED_TRACE(c.text);
    auto box = ShownBox(c);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    // Each line is laid out on a line of its own: no line of the text wraps.
    const QFontMetrics fm(label->font());
    const int width = label->contentsRect().width();
    for (const QString& line : label->text().split(u'\n'))
      EXPECT_LE(fm.horizontalAdvance(line), width) << line.toStdString();
    if (label->wordWrap()) {
      EXPECT_EQ(label->heightForWidth(width), label->heightForWidth(100000));
    }
    // A title bar holds, besides the title, the window's icon and buttons, about as wide
    // as the bar is high, and may centre the title between them: the box leaves the room
    // of three of them on each side of its title set in bold.
    QFont bold = box->font();
    bold.setBold(true);
    const QFontMetrics tm(bold);
    if (*c.title) {
      EXPECT_GE(box->width(), tm.horizontalAdvance(box->windowTitle()) + 6 * tm.height());
    }
  }
}

TEST(MsgBoxSize, ALongParagraphWrapsWithinTheScreen) {
  const FitCase c{"Des trajectoires du balayage sont sorties des nombres finis : chacune a "
                  "\u00e9t\u00e9 arr\u00eat\u00e9e \u00e0 ce point, les autres sont all\u00e9es "
                  "jusqu'au bout.",
                  "Attention !", kMsgStop};
  auto box = ShownBox(c);
  auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(label->wordWrap());
  // Wider than its text column in the label's font, it wraps; every line lies within
  // the column and the label is high enough for all of them.
  const QFontMetrics fm(label->font());
  const QRect column = label->contentsRect();
  const QRect wrapped =
      fm.boundingRect(QRect(0, 0, column.width(), 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, label->text());
  if (fm.horizontalAdvance(label->text()) > column.width()) {
    EXPECT_GE(wrapped.height(), 2 * fm.height());
  }
  EXPECT_LE(wrapped.width(), column.width());
  EXPECT_LE(label->heightForWidth(label->width()), label->height());
  EXPECT_LE(wrapped.height(), column.height());
  EXPECT_LE(box->frameGeometry().width(), box->screen()->availableGeometry().width());
}

// The pixels of a title bar that differ from their row's background: the title, the
// icon and the buttons.
int Ink(const QImage& bar) {
  int ink = 0;
  for (int y = 0; y < bar.height(); ++y) {
    std::map<QRgb, int> counts;
    for (int x = 0; x < bar.width(); ++x) ++counts[bar.pixel(x, y)];
    const QColor ground(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                        })->first);
    for (int x = 0; x < bar.width(); ++x) {
      const QColor p(bar.pixel(x, y));
      ink += std::max({std::abs(p.red() - ground.red()), std::abs(p.green() - ground.green()),
                       std::abs(p.blue() - ground.blue())}) > 40;
    }
  }
  return ink;
}

// A window's title bar as the screen shows it now.
QImage TitleBar(QWidget& w) {
  const QRect frame = w.windowHandle()->frameGeometry(), inside = w.windowHandle()->geometry();
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, frame.left(), frame.top(), frame.width(), inside.top() - frame.top())
      .toImage();
}

// Waits until the window manager has drawn the title bar for the window's size and
// `done(ink)` holds: the bar shows ink, and the same picture in grabs a while apart.
template <class Done>
bool WaitForDrawnTitleBar(QWidget& w, int& ink, Done done) {
  QImage last;
  int alike = 0;
  return WaitForState([&] {
    const QImage bar = TitleBar(w);
    alike = !bar.isNull() && bar == last ? alike + 1 : 0;
    last = bar;
    ink = Ink(bar);
    return alike >= 10 && ink > 0 && done(ink);
  });
}

// Under a window manager (the desktop stage of the tests), each box's title bar shows
// as much of its title as it does once the box is made far wider: nothing was cut.
TEST(MsgBoxSize, TheWindowManagerShowsTheWholeTitle) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "no window manager draws titles on this platform";
  for (const FitCase& c : kFitCases) {
    if (!*c.title) continue;
    SCOPED_TRACE(c.title);
    auto box = ShownBox(c);
    if (!WaitForState([&] { return box->windowHandle()->frameMargins().top() > 0; }))
      GTEST_SKIP() << "no title bar";
    // A box the window manager gives the keyboard to draws its bar as an active one:
    // compared once that has happened.
    const bool active = WaitActive(box.get());
    int shown = 0;
    ASSERT_TRUE(WaitForDrawnTitleBar(*box, shown, [](int) { return true; }));
    // Far wider, and moved to the left of the screen to stay whole on it.
    box->move(10, box->y());
    box->setFixedWidth(800);
    ASSERT_TRUE(WaitForState([&] {
      const QRect frame = box->windowHandle()->frameGeometry();
      return frame.width() > 800 && frame.left() < 100;
    }));
    // The same window, in the same state: active or not, its bar is drawn alike.
    ASSERT_EQ(box->isActiveWindow(), active);
    int wide = 0;
    EXPECT_TRUE(WaitForDrawnTitleBar(*box, wide, [&](int ink) { return ink == shown; }))
        << "the bar shows " << shown << " pixels of ink, " << wide << " once far wider";
  }
}

}  // namespace
