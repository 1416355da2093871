// The information line as the window shows it: broken into lines between words only,
// never inside a number ("-.6707", "+.50", "6.22098e-2") or a name ("dx/dt(t=0)"), at
// the label's width on every screen and at every narrower width, in both languages,
// every line fitting, and the label's text left as the run wrote it; whole on every
// screen from 1024 pixels wide up, whatever the desktop's font.
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include "PhaseSpaceFixture.h"
#include "test_env.h"
#include "label_drawing.h"
#include "line_breaks.h"
#include "engine/ScanJob.h"
#include "numfields/PrefsDlg.h"
#include "platform/TextWrap.h"

namespace {

class InfoLine : public PhaseSpaceTest {
 protected:
  void SetUp() override {
    PhaseSpaceTest::SetUp();
    mw->show();
    label = qobject_cast<platform::WrapAtBlanksLabel*>(mw->STError);
    ASSERT_NE(label, nullptr);
    designSize = label->size();
  }
  void SetLanguage(int langage) {
    SabirBasic::Langage = langage;
    SabirTarvelo::SetParamsLangage();
  }
  // The line of a first trajectory from x(t=0) = -2.5, dx/dt(t=0) = .5, as the start-up
  // dialog gives them.
  QString FirstTrajectoryLine() {
    App::Get()->Position = -2.5;
    App::Get()->Vitesse = 0.5;
    FirstRun();
    return mw->STError->text();
  }
  // The line of a 2 x 2 scan of the view x0 .. x0 + width, v0 .. v0 + width.
  QString ScanLine(double x0, double v0, double width) {
    App::Get()->NSamples = 2;
    mw->RedrawData(x0, x0 + width, v0, v0 + width);
    mw->OriginalWindowIsOn = false;
    MW::ScanWorkers = -1;
    mw->DoScanAction();
    MW::ScanWorkers = 0;
    return mw->STError->text();
  }
  // The label's width on a screen `screenWidth` pixels wide, as the start-up places it:
  // from the Scan-parameters button to the window's right edge.
  int StartUpWidth(int screenWidth) const {
    const int left = mw->PBScanParams->x() + mw->PBScanParams->width() + 5;
    return (screenWidth - 100) - 5 - left;
  }
  qreal TextWidth() const { return label->contentsRect().width() - 2 * label->margin(); }
  // The label's widths the window has: its design width, the start-up's on the usual
  // screens, and the start-up's on the screen the tests run on when it is one of them
  // (the offscreen platform's own is 800 pixels wide, where the line may be cut).
  std::vector<int> WindowWidths() const {
    std::vector<int> widths{designSize.width()};
    for (int screen : {1024, 1280, 1366, 1920}) widths.push_back(StartUpWidth(screen));
    if (const QScreen* s = QGuiApplication::primaryScreen(); s && s->availableGeometry().width() >= 1024)
      widths.push_back(StartUpWidth(s->availableGeometry().width()));
    return widths;
  }

  platform::WrapAtBlanksLabel* label = nullptr;
  QSize designSize;
};

TEST_F(InfoLine, BreaksOnlyAtBlanksAtEveryWidthInBothLanguages) {
  const std::vector<int> widths = WindowWidths();
  const int widest = *std::max_element(widths.begin(), widths.end());
  for (int langage : {0, 1}) {
    SetLanguage(langage);
    struct Line {
      const char* run;
      QString text;
    };
    std::vector<Line> lines;
    lines.push_back({"first trajectory", FirstTrajectoryLine()});
    lines.push_back({"scan of a view 0.007 wide", ScanLine(0.6417, -0.6707, 0.007)});
    lines.push_back({"scan of a view 1e-7 wide", ScanLine(0.64528618, -0.6707, 1e-7)});
    // The runs write the lines that the printing and saving tests lay out.
    std::vector<QString> listed;
    for (const InformationLine& l : RealInformationLines())
      if (l.langage == langage) listed.push_back(l.text);
    ASSERT_EQ(listed.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].text, listed[i]) << lines[i].run;

    for (const Line& line : lines) {
      SCOPED_TRACE(std::string(langage == 0 ? "English, " : "French, ") + line.run + ": " +
                   line.text.toStdString());
      mw->STError->setText(line.text);
      const QFontMetricsF metrics(label->font(), label);
      for (int width = widest; width >= 150; --width) {
        label->resize(width, designSize.height());
        // The line as the label breaks it at its own size.
        const QStringList shown = platform::WrapAtBlanks(line.text, metrics, TextWidth());
        ASSERT_TRUE(BrokenAtBlanksOnly(line.text, shown)) << "at " << width << " pixels";
        ASSERT_TRUE(EachLineFits(shown, metrics, TextWidth())) << "at " << width << " pixels";
        // However narrow, the label shows the line's beginning, broken at blanks, and
        // when it cannot show all of it, ends in an ellipsis.
        const platform::WrapAtBlanksLabel::Shown drawn = label->ShownText();
        ASSERT_FALSE(drawn.lines.isEmpty());
        if (drawn.whole) {
          ASSERT_TRUE(BrokenAtBlanksOnly(line.text, drawn.lines)) << "at " << width << " pixels";
          ASSERT_TRUE(EachLineFits(drawn.lines, QFontMetricsF(drawn.font, label), TextWidth()))
              << "at " << width << " pixels";
        } else {
          QStringList begin = drawn.lines;
          ASSERT_TRUE(begin.last().endsWith(QChar(0x2026))) << "at " << width << " pixels";
          begin.last().chop(1);
          ASSERT_TRUE(line.text.startsWith(begin.join(u' ').trimmed())) << "at " << width << " pixels";
        }
      }
      // The text stays the run's, whatever the label's width.
      EXPECT_EQ(mw->STError->text(), line.text);
    }
    // Cleared for the next language.
    mw->STError->setText(QString());
    label->resize(designSize);
  }
}

TEST_F(InfoLine, ShowsWholeOnTheRealScreensAsItsLinesRead) {
  // The longest lines the window meets, at the label's widths the window has on screens
  // from 1024 pixels up. Every character shows: the whole line, broken at blanks, every
  // line within the label, at the label's size or a smaller one that stays readable (a
  // size or two smaller for a whole run's line, one more for the longest lines of runs
  // that ended early); and the label draws just that, as a label with those ends of line
  // in that font does.
  for (int langage : {0, 1}) {
    SetLanguage(langage);
    std::vector<QString> texts = {FirstTrajectoryLine(), ScanLine(0.6417, -0.6707, 0.007),
                                  ScanLine(-2.718281828, 3.000000001 - 1e-9, 1e-9)};
    const size_t wholeRuns = texts.size();
    // And every one that runs ending early write.
    for (const InformationLine& l : StoppedInformationLines())
      if (l.langage == langage) texts.push_back(l.text);
    for (size_t k = 0; k < texts.size(); ++k) {
      const QString& text = texts[k];
      const qreal smallest = label->font().pointSizeF() * (k < wholeRuns ? 0.8 : 0.7);
      for (int width : WindowWidths()) {
        SCOPED_TRACE(QString("%1 pixels: %2").arg(width).arg(text).toStdString());
        mw->STError->setText(text);
        label->resize(width, designSize.height());
        const platform::WrapAtBlanksLabel::Shown shown = label->ShownText();
        EXPECT_TRUE(shown.whole);
        EXPECT_TRUE(BrokenAtBlanksOnly(text, shown.lines));
        const QFontMetrics metrics(shown.font, label);
        const QRect need = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignLeft,
                                                shown.lines.join(u'\n'));
        EXPECT_LE(need.height(), label->contentsRect().height());
        EXPECT_LE(need.width(), TextWidth());
        EXPECT_GE(shown.font.pointSizeF(), smallest);

        // Drawn where the label says, as a plain label there draws it; nothing elsewhere.
        ASSERT_TRUE(label->contentsRect().contains(shown.rect));
        const QImage seen = label->grab(shown.rect).toImage();
        EXPECT_EQ(seen, PlainLabelDrawing(*label, shown));
        EXPECT_EQ(InkOutside(label->grab().toImage(), shown.rect), 0);
        // And something is written.
        int dark = 0;
        for (int y = 0; y < seen.height(); ++y)
          for (int x = 0; x < seen.width(); ++x) dark += qGray(seen.pixel(x, y)) < 100;
        EXPECT_GT(dark, 50);
      }
    }
  }
}

// Where the lines of runs that ran their course were drawn when the label was three
// lines of its font high (52 pixels at most), its bottom on the canvas's top (row 52),
// measured on that drawing under each of the tests' fonts: the rectangle of the ink
// (x, y, width, height, in the window) in English, then in French, of the line of the
// first trajectory, of the scan of a view 0.007 wide and of the one 1e-7 wide, at each
// of the label's widths below. The label now reaches up to the window's top for longer
// lines; these stay where they were.
// The label's widths: its design width, and the start-up's on screens 1024, 1280, 1366
// and 1920 pixels wide.
constexpr int kInkWidths[] = {475, 468, 724, 810, 1364};
const struct WholeRunInk {
  const char* font;
  QRect ink[2][3][std::size(kInkWidths)];   // [language][run][width]
} kWholeRunInk[] = {
    {"DejaVu Sans",
     {{
       {{458, 15, 428, 27}, {458, 15, 428, 27}, {458, 23, 719, 13}, {458, 23, 719, 13}, {458, 23, 719, 13}},
       {{458, 15, 457, 27}, {458, 15, 457, 27}, {458, 15, 696, 28}, {458, 15, 757, 28}, {458, 23, 891, 13}},
       {{458, 7, 428, 44}, {458, 7, 428, 44}, {458, 15, 673, 28}, {458, 15, 762, 28}, {458, 23, 1023, 13}},
      }, {
       {{458, 15, 431, 27}, {458, 15, 431, 27}, {458, 23, 721, 13}, {458, 23, 721, 13}, {458, 23, 721, 13}},
       {{458, 15, 457, 27}, {458, 15, 457, 27}, {458, 15, 699, 28}, {458, 15, 760, 28}, {458, 23, 893, 13}},
       {{458, 7, 431, 44}, {458, 7, 431, 44}, {458, 15, 676, 28}, {458, 15, 765, 28}, {458, 23, 1026, 13}},
      }}},
    {"Liberation Sans",
     {{
       {{458, 18, 469, 27}, {458, 18, 432, 27}, {458, 25, 605, 12}, {458, 25, 605, 12}, {458, 25, 605, 12}},
       {{458, 18, 435, 27}, {458, 18, 435, 27}, {458, 18, 708, 24}, {458, 25, 748, 12}, {458, 25, 748, 12}},
       {{458, 18, 435, 27}, {458, 18, 435, 27}, {458, 18, 713, 27}, {458, 18, 794, 24}, {458, 25, 864, 12}},
      }, {
       {{458, 18, 472, 27}, {458, 18, 435, 27}, {458, 25, 609, 12}, {458, 25, 609, 12}, {458, 25, 609, 12}},
       {{458, 18, 439, 27}, {458, 18, 439, 27}, {458, 18, 711, 24}, {458, 25, 752, 12}, {458, 25, 752, 12}},
       {{458, 18, 439, 27}, {458, 18, 439, 27}, {458, 18, 717, 27}, {458, 18, 798, 24}, {458, 25, 867, 12}},
      }}},
    {"Noto Sans",
     {{
       {{458, 12, 441, 30}, {458, 12, 441, 30}, {458, 21, 618, 13}, {458, 21, 618, 13}, {458, 21, 618, 13}},
       {{458, 12, 444, 30}, {458, 12, 444, 30}, {458, 12, 720, 28}, {458, 21, 761, 13}, {458, 21, 761, 13}},
       {{458, 12, 444, 30}, {458, 12, 444, 30}, {458, 12, 654, 30}, {458, 12, 799, 28}, {458, 21, 880, 13}},
      }, {
       {{458, 12, 444, 30}, {458, 12, 444, 30}, {458, 21, 621, 13}, {458, 21, 621, 13}, {458, 21, 621, 13}},
       {{458, 12, 447, 30}, {458, 12, 447, 30}, {458, 12, 723, 28}, {458, 21, 764, 13}, {458, 21, 764, 13}},
       {{458, 12, 447, 30}, {458, 12, 447, 30}, {458, 12, 657, 30}, {458, 12, 802, 28}, {458, 21, 883, 13}},
      }}},
    {"Cantarell",
     {{
       {{458, 15, 474, 28}, {458, 15, 464, 28}, {458, 23, 600, 13}, {458, 23, 600, 13}, {458, 23, 600, 13}},
       {{458, 15, 472, 28}, {458, 15, 430, 28}, {458, 15, 698, 26}, {458, 23, 739, 13}, {458, 23, 739, 13}},
       {{458, 15, 430, 28}, {458, 15, 430, 28}, {458, 15, 717, 28}, {458, 15, 789, 26}, {458, 23, 861, 13}},
      }, {
       {{458, 15, 465, 28}, {458, 15, 465, 28}, {458, 23, 602, 13}, {458, 23, 602, 13}, {458, 23, 602, 13}},
       {{458, 15, 474, 28}, {458, 15, 432, 28}, {458, 15, 700, 26}, {458, 23, 741, 13}, {458, 23, 741, 13}},
       {{458, 15, 432, 28}, {458, 15, 432, 28}, {458, 15, 719, 28}, {458, 15, 791, 26}, {458, 23, 863, 13}},
      }}},
    {"Nimbus Sans",
     {{
       {{458, 11, 469, 33}, {458, 11, 432, 33}, {458, 21, 605, 13}, {458, 21, 605, 13}, {458, 21, 605, 13}},
       {{458, 11, 435, 33}, {458, 11, 435, 33}, {458, 11, 708, 31}, {458, 21, 749, 13}, {458, 21, 749, 13}},
       {{458, 11, 435, 33}, {458, 11, 435, 33}, {458, 11, 713, 33}, {458, 11, 795, 31}, {458, 21, 864, 13}},
      }, {
       {{458, 11, 473, 33}, {458, 11, 436, 33}, {458, 21, 609, 13}, {458, 21, 609, 13}, {458, 21, 609, 13}},
       {{458, 11, 439, 33}, {458, 11, 439, 33}, {458, 11, 712, 31}, {458, 21, 752, 13}, {458, 21, 752, 13}},
       {{458, 11, 439, 33}, {458, 11, 439, 33}, {458, 11, 717, 33}, {458, 11, 798, 31}, {458, 21, 868, 13}},
      }}},
};

TEST_F(InfoLine, AWholeRunsLineIsDrawnWhereItAlwaysWas) {
  // The line of a run that ran its course is drawn where it always was, with nothing
  // above it: its ink is where it was measured.
  const WholeRunInk* was = nullptr;
  for (const WholeRunInk& w : kWholeRunInk)
    if (TestFontFamily() == QLatin1String(w.font)) was = &w;
  ASSERT_NE(was, nullptr) << "no figures for the font " << TestFontFamily().toStdString();
  // The figures' widths are the window's.
  for (int width : WindowWidths())
    EXPECT_NE(std::find(std::begin(kInkWidths), std::end(kInkWidths), width), std::end(kInkWidths)) << width;
  for (int langage : {0, 1}) {
    SetLanguage(langage);
    const QString texts[] = {FirstTrajectoryLine(), ScanLine(0.6417, -0.6707, 0.007),
                             ScanLine(0.64528618, -0.6707, 1e-7)};
    for (size_t run = 0; run < std::size(texts); ++run) {
      for (size_t k = 0; k < std::size(kInkWidths); ++k) {
        SCOPED_TRACE(QString("%1 pixels: %2").arg(kInkWidths[k]).arg(texts[run]).toStdString());
        mw->STError->setText(texts[run]);
        label->resize(kInkWidths[k], designSize.height());
        EXPECT_EQ(InkRect(label->grab().toImage()).translated(label->pos()), was->ink[langage][run][k]);
      }
    }
  }
}

// After a run that ended before its final time, the line says how far the run got, in
// the program's language: the first trajectory the period it reached, as the progress
// window's Tn reads; a scan the trajectories that ran to the end out of those it runs.
// A run that ends whole writes the line it always did: the stopped line is that line
// followed by its word on the early end.
// (A suite of its own: the fonts stage runs InfoLine's checks of the text under each font,
// and the longest of these lines are among them.)
class StoppedRunLine : public InfoLine {};

TEST_F(StoppedRunLine, SaysHowFarTheRunGot) {
  enum class Run { Trajectory, Scan };
  enum class How { Escape, Memory };
  const struct Case {
    const char* name;
    Run run;
    How how;
    int workers;   // the scan's worker threads: -1 none, 0 as many as the machine has
  } cases[] = {
      {"a first trajectory stopped with Escape", Run::Trajectory, How::Escape, 0},
      {"a first trajectory out of memory", Run::Trajectory, How::Memory, 0},
      {"a scan stopped with Escape", Run::Scan, How::Escape, 0},
      {"a scan on this thread stopped with Escape", Run::Scan, How::Escape, -1},
      {"a scan out of memory", Run::Scan, How::Memory, 0},
  };
  boxes.AnswerAllWith(platform::kMsgOk);
  App* app = App::Get();
  app->NSamples = 3;   // the full view straddles x = 0: 6 of its 9 grid points run
  const int total = 6;
  // The number in `text` after `before`.
  auto numberAfter = [](const QString& text, const QString& before) {
    const qsizetype at = text.indexOf(before);
    if (at < 0) return -1;
    QString digits;
    for (qsizetype i = at + before.size(); i < text.size() && text[i].isDigit(); ++i) digits += text[i];
    return digits.isEmpty() ? -1 : digits.toInt();
  };
  for (int langage : {0, 1}) {
    SetLanguage(langage);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (langage ? ", in French" : ", in English"));
      MW::ScanWorkers = c.workers;
      const double tmax = c.how == How::Escape ? 20000.0 : 200.0;
      app->TMax = tmax;
      // The same run, whole: the line it writes, and the points of its trajectories.
      FirstRun();
      const int32_t firstPoints = mw->NbrOfNotedPoints;
      if (c.run == Run::Scan) mw->DoScanAction();
      const QString whole = mw->STError->text();
      ASSERT_FALSE(whole.contains(QString::fromUtf8(" — "))) << whole.toStdString();
      const int32_t pointsOfOne = (mw->NbrOfNotedPoints - firstPoints) / total;

      // Now ended early. The scan's bar counts the points of the 3 grid points it skips
      // (x = -pi) first: Escape once 2 of those it runs are done and a third is on its way.
      if (c.run == Run::Scan) FirstRun();
      if (c.how == How::Escape)
        During(c.run == Run::Scan ? 5 * pointsOfOne + 100 : 200, [this] { QTest::keyClick(mw, Qt::Key_Escape); });
      if (c.how == How::Memory) {
        // The store cannot grow past 300 points (it grows by 200 at a time), the scan's
        // first worker trajectory can have memory for no more than 50.
        MW::StoreLimitForTests = 300;
        engine::ScanJob::SetPointLimitForTests(0, 50);
      }
      c.run == Run::Trajectory ? FirstRun() : mw->DoScanAction();
      probe_.stop();
      MW::StoreLimitForTests = 0;
      engine::ScanJob::SetPointLimitForTests(-1, 0);
      MW::ScanWorkers = 0;
      ASSERT_FALSE(platform::RunInProgress());
      if (c.how == How::Escape) {
        ASSERT_TRUE(Acted());
      }

      const QString line = mw->STError->text();
      ASSERT_TRUE(line.startsWith(whole)) << line.toStdString();
      const QString said = line.mid(whole.size());
      if (c.run == Run::Trajectory) {
        // The period reached, as the progress window reads it.
        const int tn = numberAfter(Monitor::Get()->STIJ->text(), QStringLiteral("Tn = "));
        ASSERT_GT(tn, 0) << Monitor::Get()->STIJ->text().toStdString();
        EXPECT_LT(tn, tmax);
        // A point at t = 0, then one a forcing period, 2 pi / f long; Tn counts 2 pi.
        EXPECT_NEAR(tn, (mw->NbrOfNotedPoints - 1) / app->Omega, 1.0);
        const QString& word =
            c.how == How::Escape ? SabirTarvelo::StrLineTrajStopped : SabirTarvelo::StrLineTrajOutOfMemory;
        EXPECT_EQ(said, word.arg(tn));
      } else {
        // The trajectories that ran to the end: those of the scan's colours (one a grid
        // point) whose points are all in the store. Worker threads may have left every
        // trajectory partly done.
        std::map<QRgb, int32_t> pointsOf;
        for (int32_t i = firstPoints; i < mw->NbrOfNotedPoints; ++i) ++pointsOf[mw->STColor[i].rgb()];
        const int ran = static_cast<int>(std::count_if(pointsOf.begin(), pointsOf.end(),
                                                       [&](const auto& p) { return p.second == pointsOfOne; }));
        EXPECT_LT(ran, total);
        // On this thread, trajectory after trajectory: the two run before the third began.
        if (c.how == How::Escape && c.workers < 0) {
          EXPECT_EQ(ran, 2);
        }
        const QString& word =
            c.how == How::Escape ? SabirTarvelo::StrLineScanStopped : SabirTarvelo::StrLineScanOutOfMemory;
        EXPECT_EQ(said, word.arg(ran).arg(total));
      }
      EXPECT_TRUE(said.contains(langage ? QString::fromUtf8("à la période") : QStringLiteral("at period")) ||
                  said.contains(langage ? QStringLiteral(" sur 6 ") : QStringLiteral(" of 6 ")))
          << said.toStdString();
      boxes.shown.clear();
    }
  }
}

// A first trajectory whose state leaves the finite numbers (a start speed near the
// largest double: the position overflows within a period) says so, and where.
TEST_F(StoppedRunLine, ATrajectoryThatLeftTheFiniteNumbersSaysWhere) {
  boxes.AnswerAllWith(platform::kMsgOk);
  for (int langage : {0, 1}) {
    SetLanguage(langage);
    App::Get()->Vitesse = 1.7e308;
    FirstRun();
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, SabirTarvelo::StrNotFinite);
    EXPECT_EQ(mw->NbrOfNotedPoints, 1);   // the start, at t = 0
    EXPECT_TRUE(mw->STError->text().endsWith(SabirTarvelo::StrLineTrajNotFinite.arg(0)))
        << mw->STError->text().toStdString();
    boxes.shown.clear();
  }
}

// A scan some of whose trajectories leave the finite numbers says how many did, out of
// the trajectories it ran, whether they run on worker threads or on this thread. Here
// the view reaches velocities near the largest double: from those, the position
// overflows within the first period, while the trajectories of the bottom row (dx/dt =
// -1) run their course.
TEST_F(StoppedRunLine, AScanSaysHowManyOfItsTrajectoriesLeftTheFiniteNumbers) {
  boxes.AnswerAllWith(platform::kMsgOk);
  App* app = App::Get();
  app->TMax = 20.0;
  app->NSamples = 4;   // x from .5 to 1 does not straddle x = 0: all 16 grid points run
  const struct {
    int langage;
    int workers;
    const char* said;   // %1 the trajectories that left the finite numbers
  } cases[] = {
      {0, 0, " — %1 of 16 left the finite numbers."},
      {0, -1, " — %1 of 16 left the finite numbers."},
      {1, 0, " — %1 sur 16 sorties des nombres finis."},
      {1, -1, " — %1 sur 16 sorties des nombres finis."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.langage ? "French" : "English") + (c.workers < 0 ? ", on this thread" : ", on workers"));
    SetLanguage(c.langage);
    FirstRun();
    const int32_t firstPoints = mw->NbrOfNotedPoints;   // a whole trajectory's points
    mw->RedrawData(0.5, 1.0, -1.0, 1.5e308);
    mw->OriginalWindowIsOn = false;
    MW::ScanWorkers = c.workers;
    mw->DoScanAction();
    MW::ScanWorkers = 0;
    // The trajectories that did leave them: those of the scan's colours (one a grid
    // point) that stopped short of a whole trajectory's points.
    std::map<QRgb, int32_t> pointsOf;
    for (int32_t i = firstPoints; i < mw->NbrOfNotedPoints; ++i) ++pointsOf[mw->STColor[i].rgb()];
    ASSERT_EQ(pointsOf.size(), 16u);
    const int left = static_cast<int>(std::count_if(pointsOf.begin(), pointsOf.end(),
                                                    [&](const auto& p) { return p.second < firstPoints; }));
    EXPECT_EQ(left, 12);   // all but the bottom row
    const QString line = mw->STError->text();
    EXPECT_TRUE(line.endsWith(QString::fromUtf8(c.said).arg(left))) << line.toStdString();
    // Nothing else ended early: the line says no more.
    EXPECT_EQ(line.count(QString::fromUtf8(" — ")), 1) << line.toStdString();
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, SabirTarvelo::StrNotFiniteScan);
    boxes.shown.clear();
  }
}

// The line keeps the language it was written in until the next run: a trajectory added
// after the user chose the other language in the preferences adds its word in the
// line's language, not in the one chosen since.
TEST_F(StoppedRunLine, AnAddedTrajectoryAddsItsWordInTheLinesLanguage) {
  boxes.AnswerAllWith(platform::kMsgOk);
  // The language chosen as the user chooses it: with the keyboard, in the preferences'
  // pop-up menu (automatic, English, French), which applies it at once.
  auto choose = [](int langage) {
    QComboBox* menu = PrefsDlg::Get()->PPLangage;
    while (menu->currentIndex() < langage + 1) QTest::keyClick(menu, Qt::Key_Down);
    while (menu->currentIndex() > langage + 1) QTest::keyClick(menu, Qt::Key_Up);
    ASSERT_EQ(SabirBasic::Langage, langage);
  };
  App* app = App::Get();
  app->TMax = 20000.0;
  const QPoint inside(mw->Cnvs->width() / 2 + 40, mw->Cnvs->height() / 2);
  for (int written : {0, 1}) {
    const int chosen = 1 - written;
    SCOPED_TRACE(written ? "written in French, English chosen since" : "written in English, French chosen since");
    choose(written);
    During(200, [this] { QTest::keyClick(mw, Qt::Key_Escape); });
    FirstRun();
    probe_.stop();
    ASSERT_TRUE(Acted());
    const QString line = mw->STError->text();
    ASSERT_TRUE(line.endsWith(SabirTarvelo::StrLineTrajStopped.arg(Monitor::Get()->STIJ->text().section(u' ', 2, 2))))
        << line.toStdString();
    const QString word = SabirTarvelo::StrLineAddedStopped;   // in the line's language
    choose(chosen);
    ASSERT_NE(SabirTarvelo::StrLineAddedStopped, word);

    shift = true;
    During(300, [this] { QTest::keyClick(mw, Qt::Key_Escape); });
    Click(inside.x(), inside.y());
    probe_.stop();
    shift = false;
    ASSERT_TRUE(Acted());
    const QString tn = Monitor::Get()->STIJ->text().section(u' ', 2, 2);
    EXPECT_EQ(mw->STError->text().toStdString(), (line + word.arg(QStringLiteral("1"), tn)).toStdString());
    // Not one word of the language chosen since.
    const QString other = SabirTarvelo::StrLineAddedStopped.section(u':', 0, 0);
    EXPECT_FALSE(mw->STError->text().contains(other)) << mw->STError->text().toStdString();
  }
}

// A trajectory added with a shift-click leaves the line of the run that wrote it as it
// was when it runs its course, and adds to it when it ends early: how many added
// trajectories did, and the period the last one reached.
TEST_F(StoppedRunLine, AnAddedTrajectoryThatEndsEarlySaysSo) {
  boxes.AnswerAllWith(platform::kMsgOk);
  App* app = App::Get();
  app->TMax = 20000.0;
  FirstRun();
  const QString first = mw->STError->text();
  const QPoint inside(mw->Cnvs->width() / 2 + 40, mw->Cnvs->height() / 2);
  shift = true;
  Click(inside.x(), inside.y());
  EXPECT_EQ(mw->STError->text(), first);
  for (int k = 1; k <= 2; ++k) {
    During(300 * k, [this] { QTest::keyClick(mw, Qt::Key_Escape); });
    Click(inside.x(), inside.y());
    probe_.stop();
    ASSERT_TRUE(Acted());
    const QString tn = Monitor::Get()->STIJ->text().section(u' ', 2, 2);
    EXPECT_EQ(mw->STError->text(), first + SabirTarvelo::StrLineAddedStopped.arg(QString::number(k), tn));
  }
  // A new first trajectory writes its own line again.
  FirstRun();
  EXPECT_EQ(mw->STError->text(), first);
}

}  // namespace

