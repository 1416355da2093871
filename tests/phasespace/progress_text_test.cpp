// What the progress window says at the end of a run is read whole: a first trajectory and
// a scan, each run to its end, stopped with Escape and stopped by a memory that runs out,
// in English and in French, at the desktop's font (TARVELO_TEST_FONT; the fonts stage
// runs this under each of the tests' fonts). Every word of the text is drawn in the
// window (two of its letters that change places change what the window shows), and its
// lines fit the label whole.
#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>
#include <QPushButton>
#include <QTest>

#include "PhaseSpaceFixture.h"
#include "engine/ScanJob.h"
#include "platform/TextWrap.h"

namespace {

class ProgressText : public PhaseSpaceTest {
 protected:
  void SetUp() override {
    PhaseSpaceTest::SetUp();
    ShowAfterAFirstRunOf(20.0);
  }
  void Scan() {
    App::Get()->NSamples = 2;
    mw->DoScanAction();
  }
  QImage Shot() const {
    Monitor* mon = Monitor::Get();
    mon->repaint();
    return mon->grab().toImage();
  }
};

// Where two letters of each word of `text` can change places: the first letter of two
// different side by side, from the word's middle on; none for a word without such.
std::vector<qsizetype> SwapPlaces(const QString& text) {
  std::vector<qsizetype> places;
  for (qsizetype i = 0; i < text.size();) {
    while (i < text.size() && text[i].isSpace()) ++i;
    qsizetype j = i;
    while (j < text.size() && !text[j].isSpace()) ++j;
    for (qsizetype k = i + (j - i) / 2; k + 1 < j; ++k) {
      if (text[k].isLetter() && text[k + 1].isLetter() && text[k] != text[k + 1]) {
        places.push_back(k);
        break;
      }
    }
    i = j;
  }
  return places;
}

TEST_F(ProgressText, EveryLineShowsAfterEveryEndOfARun) {
  enum class Run { Trajectory, Scan };
  enum class How { Whole, Escape, Memory };
  const struct End {
    const char* name;
    Run run;
    How how;
  } ends[] = {
      {"a first trajectory run whole", Run::Trajectory, How::Whole},
      {"a first trajectory stopped with Escape", Run::Trajectory, How::Escape},
      {"a first trajectory stopped by the memory", Run::Trajectory, How::Memory},
      {"a scan run whole", Run::Scan, How::Whole},
      {"a scan stopped with Escape", Run::Scan, How::Escape},
      {"a scan stopped by the memory", Run::Scan, How::Memory},
  };
  boxes.AnswerAllWith(platform::kMsgOk);
  Monitor* mon = Monitor::Get();
  QLabel* label = mon->STProgress;
  for (int langage : {0, 1}) {
    for (const End& end : ends) {
      SCOPED_TRACE(std::string(end.name) + (langage ? ", in French" : ", in English"));
      SabirBasic::Langage = langage;
      SabirBasic::SetLangage();
      App::Get()->TMax = 20.0;
      if (end.how == How::Escape) {
        App::Get()->TMax = 100000.0;
        During(5, [this] { QTest::keyClick(mw, Qt::Key_Escape); });
      } else if (end.how == How::Memory) {
        // The store cannot grow past 300 points, a scan's first trajectory can have
        // memory for no more than 50: the run ends with "Out of memory".
        MW::StoreLimitForTests = 300;
        engine::ScanJob::SetPointLimitForTests(0, 50);
        App::Get()->TMax = 200.0;
      }
      end.run == Run::Trajectory ? FirstRun() : Scan();
      probe_.stop();
      engine::ScanJob::SetPointLimitForTests(-1, 0);
      MW::StoreLimitForTests = 0;
      ASSERT_FALSE(platform::RunInProgress());
      ASSERT_TRUE(mon->isVisible());
      const QString text = label->text();
      ASSERT_TRUE(text.contains(SabirTarvelo::StrNowYouCan)) << text.toStdString();
      EXPECT_EQ(text.contains(SabirTarvelo::StrRunStopped), end.how == How::Escape);
      if (end.how == How::Memory) {
        EXPECT_TRUE(!boxes.shown.empty() && boxes.shown.back().text == SabirBasic::StrNotEnoughMemory);
      }
      boxes.shown.clear();
      // The label within the window and clear of the bar below it.
      EXPECT_LE(label->geometry().bottom(), mon->PBProgress->geometry().top());
      EXPECT_TRUE(mon->rect().contains(label->geometry()));
      EXPECT_TRUE(mon->rect().contains(mon->PBOk->geometry()));
      // Every word is on the screen: two of its letters that change places show.
      const QImage before = Shot();
      int words = 0;
      for (const qsizetype p : SwapPlaces(text)) {
        QString swapped = text;
        std::swap(swapped[p], swapped[p + 1]);
        label->setText(swapped);
        const QString word = text.mid(p - 3, 6);
        EXPECT_NE(Shot(), before) << "\"" << word.toStdString() << "\" is not seen";
        ++words;
      }
      label->setText(text);
      EXPECT_GT(words, 30);
      // And all of every line: the text, broken between words, fits the label whole, in
      // the font it is drawn in.
      auto* wrapping = qobject_cast<platform::WrapAtBlanksLabel*>(label);
      if (!wrapping) {
        ADD_FAILURE() << "the progress text is not a label that breaks lines between words only";
        continue;
      }
      const platform::WrapAtBlanksLabel::Shown shown = wrapping->ShownText();
      EXPECT_TRUE(shown.whole) << text.toStdString();
      EXPECT_EQ(shown.lines.join(u' ').simplified(), QString(text).replace(u'\n', u' ').simplified());
      const QRect need = QFontMetrics(shown.font, label)
                             .boundingRect(QRect(0, 0, label->contentsRect().width(), 1 << 20), Qt::AlignLeft,
                                           shown.lines.join(u'\n'));
      EXPECT_LE(need.height(), label->contentsRect().height());
      // The window keeps its design while the text shows whole in it, a point or two
      // smaller at most; else it grows by what the lines need.
      const int designText = 141;
      EXPECT_EQ(mon->height() > 242, wrapping->HeightForWholeText() > designText);
      EXPECT_EQ(mon->height() - 242, std::max(0, wrapping->HeightForWholeText() - designText));
    }
  }
}

// On a screen too low for the window to grow by what the lines need, the text shows
// the lines that fit, the last one ending in "…", and its tooltip gives all of it.
TEST_F(ProgressText, TooLongForTheScreenEndsInAnEllipsisWithTheWholeTextAsTooltip) {
  platform::hooks().screenAvailableArea = [] { return QRect(0, 0, 640, 400); };
  Monitor* mon = Monitor::Get();
  QString text = SabirTarvelo::StrProgressTrajetory;
  for (int i = 0; i < 8; ++i) text += "\n" + SabirTarvelo::StrOneTrajLeft;
  mon->SetProgressText(text);
  // As tall as the screen holds with the window's title bar.
  EXPECT_EQ(mon->height(), 400 - 60);
  EXPECT_LE(mon->STProgress->geometry().bottom(), mon->PBProgress->geometry().top());
  const platform::WrapAtBlanksLabel::Shown shown = mon->STProgress->ShownText();
  EXPECT_FALSE(shown.whole);
  ASSERT_FALSE(shown.lines.isEmpty());
  EXPECT_TRUE(shown.lines.last().endsWith(QChar(0x2026))) << shown.lines.last().toStdString();
  EXPECT_EQ(mon->STProgress->text(), text);
  // The tooltip, as the pointer resting on the text asks for it.
  mon->show();
  QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), mon->STProgress->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(mon->STProgress, &help);
  EXPECT_EQ(QToolTip::text(), text);
  QToolTip::hideText();
  // A short text again: the window of the design.
  mon->SetProgressText(SabirTarvelo::StrProgressTrajetory);
  EXPECT_EQ(mon->size(), QSize(512, 242));
}

}  // namespace
