// Lines broken between words only: the blanks at a break left out and everything else
// kept, a word too wide for the line alone on its line, lines filled as far as they
// go; and the label that shows its text so, keeping the text it was given, whole at a
// smaller size when its height needs it, or cut with a sign.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>
#include <string>

#include "label_drawing.h"
#include "line_breaks.h"
#include "platform/TextWrap.h"

namespace {

QFont TestFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(13);
  return f;
}

TEST(WrapAtBlanks, BreaksAtBlanksAndKeepsTheRest) {
  const QFontMetricsF m(TestFont());
  const auto w = [&](const char* s) { return m.horizontalAdvance(QString::fromUtf8(s)); };
  struct Case {
    const char* name;
    QString text;
    qreal width;
    QStringList lines;
  } cases[] = {
      {"empty", "", 100, {}},
      {"blanks alone", "   ", 100, {}},
      {"one line", "dx/dt(t=0) = .50", w("dx/dt(t=0) = .50"), {"dx/dt(t=0) = .50"}},
      // A number or a name wider than the rest of the line goes whole to the next one.
      {"a number", "-3.14 < dx/dt(t=0) < -.6707", w("-3.14 < dx/dt(t=0) < -."),
       {"-3.14 < dx/dt(t=0) <", "-.6707"}},
      {"a name", "x(t=0) = -2.50 dx/dt(t=0) = .50", w("x(t=0) = -2.50 dx/dt"),
       {"x(t=0) = -2.50", "dx/dt(t=0) = .50"}},
      // The blanks of a break are left out; those inside a line stay.
      {"blanks", "  a  b   c ", w("  a  b"), {"  a  b", "c"}},
      // Too wide for any line: alone, whole.
      {"a long word", "f = +.64528618", w("f =") - 1, {"f", "=", "+.64528618"}},
      {"no room at all", "6.22098e-2 x", 0, {"6.22098e-2", "x"}},
      {"an end of line", QString::fromUtf8("pas = 6.22098e-2\nx(t=0) = .50"), 1000,
       {"pas = 6.22098e-2", "x(t=0) = .50"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::WrapAtBlanks(c.text, m, c.width).join(" | ").toStdString(),
              c.lines.join(" | ").toStdString());
  }
}

TEST(WrapAtBlanks, FillsEachLineAsFarAsItGoesAtEveryWidth) {
  const QFontMetricsF m(TestFont());
  const QString text = QString::fromUtf8(
      "f = +1.01000, epsilon = +.10000, Tmax = +2000 périodes, pas = 6.22098e-2, +.64528618 < "
      "x(t=0) < +.64528628, -.67070000 < dx/dt(t=0) < -.67069990");
  for (int width = 1200; width >= 1; --width) {
    const QStringList lines = platform::WrapAtBlanks(text, m, width);
    ASSERT_TRUE(BrokenAtBlanksOnly(text, lines)) << width;
    ASSERT_TRUE(EachLineFits(lines, m, width)) << width;
    // No line could have taken the next line's first word.
    for (qsizetype k = 0; k + 1 < lines.size(); ++k) {
      const QString more = lines[k] + u' ' + lines[k + 1].section(u' ', 0, 0);
      ASSERT_GT(m.horizontalAdvance(more), width) << width << ": " << lines[k].toStdString();
    }
  }
}

class Label : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(600, 200);
    label = new platform::WrapAtBlanksLabel(&window);
    label->setFont(TestFont());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    window.show();
  }
  // The label's height for `n` lines.
  int Height(int n) const {
    return QFontMetrics(label->font()).boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft,
                                                    QStringList(n, QStringLiteral("Ag")).join(u'\n')).height();
  }
  QWidget window;
  platform::WrapAtBlanksLabel* label = nullptr;
};

TEST_F(Label, KeepsItsTextAndBreaksItAtItsWidth) {
  const QString text = "x(t=0) = -2.50 dx/dt(t=0) = .50 +.6417 < x(t=0) < +.6487";
  label->setText(text);
  const QFontMetricsF m(label->font(), label);
  for (int width : {500, 200, 120, 60}) {
    // As high as the lines need at this width, whatever the font.
    label->setGeometry(0, 0, width, Height(platform::WrapAtBlanks(text, m, width).size()));
    EXPECT_EQ(label->text(), text);
    const platform::WrapAtBlanksLabel::Shown shown = label->ShownText();
    EXPECT_TRUE(shown.whole);
    EXPECT_EQ(shown.font, label->font());
    EXPECT_EQ(shown.lines, platform::WrapAtBlanks(text, m, width));
  }
}

// At every width and at heights of one to three lines of its font, the label shows
// either its whole text, at its own size or at the largest smaller one, down to four
// fifths of it, that holds the lines; or, when even the smallest does not, the lines its
// height holds from the top with an ellipsis at the end and the whole text as its
// tooltip. What it draws is what a plain label of those lines in that font draws.
TEST_F(Label, ShowsItsWholeTextOrSaysThatItCutsIt) {
  const QString text = "f = +1.01000, epsilon = +.10000, Tmax = +2000 periods, step = 6.22098e-2, "
                       "+.64528618 < x(t=0) < +.64528628";
  label->setText(text);
  const QFont own = label->font();
  const auto size = [](const QFont& f) { return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize(); };
  const auto fits = [&](const QStringList& lines, const QFont& f) {
    return QFontMetrics(f).boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::AlignLeft, lines.join(u'\n'))
               .height() <= label->height();
  };
  int whole = 0, smaller = 0, cut = 0;
  for (int lines = 1; lines <= 3; ++lines) {
    for (int width = 700; width >= 20; width -= 7) {
      SCOPED_TRACE(std::to_string(lines) + " lines high, " + std::to_string(width) + " pixels wide");
      label->setGeometry(0, 0, width, Height(lines));
      const platform::WrapAtBlanksLabel::Shown shown = label->ShownText();
      ASSERT_FALSE(shown.lines.isEmpty());
      EXPECT_EQ(label->text(), text);
      EXPECT_LE(size(shown.font), size(own));
      EXPECT_GE(size(shown.font), size(own) * 0.8);
      EXPECT_EQ(shown.font.family(), own.family());
      if (shown.whole) {
        ++whole;
        smaller += shown.font != own;
        ASSERT_TRUE(BrokenAtBlanksOnly(text, shown.lines));
        ASSERT_TRUE(EachLineFits(shown.lines, QFontMetricsF(shown.font, label), width));
        ASSERT_TRUE(fits(shown.lines, shown.font));
        // No larger size would have held it.
        for (QFont f = own; size(f) > size(shown.font); f.pixelSize() > 0 ? f.setPixelSize(f.pixelSize() - 1)
                                                                         : f.setPointSizeF(f.pointSizeF() - 1))
          ASSERT_FALSE(fits(platform::WrapAtBlanks(text, QFontMetricsF(f, label), width), f)) << size(f);
      } else {
        ++cut;
        // Even the smallest size holds not all of it.
        ASSERT_FALSE(fits(platform::WrapAtBlanks(text, QFontMetricsF(shown.font, label), width), shown.font));
        ASSERT_TRUE(shown.lines.size() == 1 || fits(shown.lines, shown.font));
        // The text's beginning, whole lines but the last, which ends in the ellipsis.
        const QString last = shown.lines.last();
        ASSERT_TRUE(last.endsWith(QChar(0x2026))) << last.toStdString();
        QStringList begin = shown.lines;
        begin.last().chop(1);
        ASSERT_TRUE(text.startsWith(begin.join(u' ').trimmed())) << begin.join(" | ").toStdString();
      }
    }
  }
  // The widths met all three ways of showing it.
  EXPECT_GT(whole - smaller, 0);
  EXPECT_GT(smaller, 0);
  EXPECT_GT(cut, 0);
}

TEST_F(Label, DrawsWhatItShowsAndTellsTheWholeTextWhenCut) {
  const QString text = "one two three four five six seven eight nine ten";
  label->setText(text);
  const QFontMetricsF m(label->font(), label);
  struct Case {
    const char* name;
    int width;
    int lines;   // the label's height in lines of its font
  } cases[] = {
      {"whole", int(m.horizontalAdvance(text)) + 2, 1},
      {"whole on two lines", int(m.horizontalAdvance("one two three four five")) + 2, 2},
      {"too narrow for its height", int(m.horizontalAdvance("three four")) + 1, 2},
      {"too low for one line", int(m.horizontalAdvance("three four")) + 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    label->setGeometry(0, 0, c.width, c.lines > 0 ? Height(c.lines) : 3);
    const platform::WrapAtBlanksLabel::Shown shown = label->ShownText();
    // Drawn as a label of those lines in that font shows them, over the label's whole
    // height: from the top when cut.
    ASSERT_EQ(shown.rect, label->rect());
    EXPECT_EQ(label->grab().toImage(), PlainLabelDrawing(*label, shown));
    // The tooltip: the whole text while part of it is not shown, nothing otherwise.
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), label->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(label, &help);
    EXPECT_EQ(QToolTip::text(), shown.whole ? QString() : text);
    EXPECT_EQ(shown.whole, c.lines > 0 && std::string(c.name).rfind("whole", 0) == 0);
    QToolTip::hideText();
  }
}

// A label with home lines (here two, in a label four lines high) shows a text that two
// lines at its bottom hold, at its size or down to four fifths of it, there, as a label
// that high would; any longer text takes its whole height, down to the smallest size it
// was given (seven tenths here), rather than going smaller still in its home lines. What
// it draws is what a plain label of those lines in that font draws there, and nothing
// else.
TEST_F(Label, GivesItsHomeLinesToTheTextsTheyHoldAndItsWholeHeightToLongerOnes) {
  label->SetHomeLines(2);
  label->SetSmallestSize(0.7);
  const int width = 260;
  label->setGeometry(0, 0, width, Height(4));
  const QRect all = label->contentsRect();
  const QRect home(0, all.bottom() + 1 - Height(2), width, Height(2));
  const auto at = [&](int pixels) {
    QFont f = label->font();
    f.setPixelSize(pixels);
    return f;
  };
  // The lines of the text in `f` and whether they fit `height`.
  const auto fits = [&](const QString& text, const QFont& f, int height) {
    const QStringList lines = platform::WrapAtBlanks(text, QFontMetricsF(f, label), width);
    return QFontMetrics(f, label).boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignLeft, lines.join(u'\n'))
               .height() <= height;
  };
  const int own = label->font().pixelSize();   // 13: 12 and 11 are at least four fifths, 10 seven tenths
  int inHome = 0, wholeHeight = 0, homeOnlyTooSmall = 0;
  QString text;
  for (int words = 1; words <= 150; ++words) {
    text += (words > 1 ? QStringLiteral(" ") : QString()) + QStringLiteral("w%1").arg(words % 10);
    SCOPED_TRACE(text.toStdString());
    label->setText(text);
    const platform::WrapAtBlanksLabel::Shown shown = label->ShownText();
    int homeSize = 0, allSize = 0;
    for (int px = own; px >= 11 && !homeSize; --px)
      if (fits(text, at(px), home.height())) homeSize = px;
    for (int px = own; px >= 10 && !allSize; --px)
      if (fits(text, at(px), all.height())) allSize = px;
    if (!allSize) break;   // cut: the other tests' concern
    ASSERT_TRUE(shown.whole);
    if (homeSize) {
      ++inHome;
      EXPECT_EQ(shown.rect, home);
      EXPECT_EQ(shown.font.pixelSize(), homeSize);
    } else {
      ++wholeHeight;
      homeOnlyTooSmall += fits(text, at(10), home.height());
      EXPECT_EQ(shown.rect, all);
      EXPECT_EQ(shown.font.pixelSize(), allSize);
    }
    EXPECT_EQ(label->grab(shown.rect).toImage(), PlainLabelDrawing(*label, shown));
    EXPECT_EQ(InkOutside(label->grab().toImage(), shown.rect), 0);
  }
  EXPECT_GT(inHome, 0);
  EXPECT_GT(wholeHeight, 0);
  EXPECT_GT(homeOnlyTooSmall, 0);
}

}  // namespace
