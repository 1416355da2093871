// Lines broken between words only: the blanks at a break left out and everything else
// kept, a word too wide for the line alone on its line, lines filled as far as they
// go; and the label that shows its text so, keeping the text it was given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QWidget>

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
    label->setGeometry(0, 0, width, Height(8));
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(label->Lines(), platform::WrapAtBlanks(text, m, width));
    EXPECT_EQ(label->ShownLines(), label->Lines());
  }
}

TEST_F(Label, ShowsTheLinesItsHeightHoldsFromTheTop) {
  const QString text = "one two three four five six";
  label->setText(text);
  const QFontMetricsF m(label->font(), label);
  label->setGeometry(0, 0, int(m.horizontalAdvance("three four")) + 1, Height(2));
  ASSERT_EQ(label->Lines().join(" | "), "one two | three four | five six");
  EXPECT_EQ(label->ShownLines().join(" | "), "one two | three four");
  // Drawn from the top: as a label of those two lines alone, aligned at its top, shows
  // them; nothing of the third.
  QLabel two(&window);
  two.setFont(label->font());
  two.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  two.setAutoFillBackground(true);
  two.setGeometry(label->geometry());
  two.setText("one two\nthree four");
  two.show();
  EXPECT_EQ(label->grab().toImage(), two.grab().toImage());
  // Too low for even one line: the first line, cut by the label's bottom.
  label->resize(label->width(), 3);
  EXPECT_EQ(label->ShownLines(), QStringList{"one two"});
}

}  // namespace
