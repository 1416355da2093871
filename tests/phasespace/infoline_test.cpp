// The information line as the window shows it: broken into lines between words only,
// never inside a number ("-.6707", "+.50", "6.22098e-2") or a name ("dx/dt(t=0)"), at
// the label's width on every screen and at every narrower width, in both languages,
// every line fitting, and the label's text left as the run wrote it; whole on every
// screen from 1024 pixels wide up, whatever the desktop's font.
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "PhaseSpaceFixture.h"
#include "line_breaks.h"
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
        const QStringList shown = label->Lines();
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
  // line within the label, at the label's size or a smaller one that stays readable;
  // and the label draws just that, as a label with those ends of line in that font does.
  for (int langage : {0, 1}) {
    SetLanguage(langage);
    const QString texts[] = {FirstTrajectoryLine(), ScanLine(0.6417, -0.6707, 0.007),
                             ScanLine(-2.718281828, 3.000000001 - 1e-9, 1e-9)};
    for (const QString& text : texts) {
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
        EXPECT_GE(shown.font.pointSizeF(), label->font().pointSizeF() * 0.8);

        QLabel plain(mw->centralWidget());
        plain.setFont(shown.font);
        plain.setAlignment(label->alignment());
        plain.setAutoFillBackground(true);
        plain.setStyleSheet(label->styleSheet());
        plain.setGeometry(label->geometry());
        plain.setText(shown.lines.join(u'\n'));
        plain.show();
        const QImage expected = plain.grab().toImage();
        const QImage seen = label->grab().toImage();
        EXPECT_EQ(seen, expected);
        // And something is written.
        int dark = 0;
        for (int y = 0; y < seen.height(); ++y)
          for (int x = 0; x < seen.width(); ++x) dark += qGray(seen.pixel(x, y)) < 100;
        EXPECT_GT(dark, 50);
      }
    }
  }
}

}  // namespace
