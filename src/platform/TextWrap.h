#pragma once
// Text broken into lines between words only, for the program's long one-line texts
// (the information line in the main window, on the printed page and in the saved
// picture). Qt's own word wrap follows the Unicode line-breaking rules, which also
// break after a "." that no digit precedes and after a "/": "-.6707" would read "-."
// then "6707", "dx/dt(t=0)" "dx/" then "dt(t=0)". These lines break at blanks alone.
#include <QFont>
#include <QLabel>
#include <QString>
#include <QStringList>

class QFontMetricsF;
class QPaintEvent;

namespace platform {

// `text` in lines at most `width` wide as `metrics` measures them, filled greedily and
// broken only at blanks: a word wider than `width` stands alone on its line, never cut.
// The blanks at a break are left out; every other character stays as it is, in its
// order. An end of line in the text starts a new line. A text of blanks alone, or an
// empty one, gives no line.
QStringList WrapAtBlanks(const QString& text, const QFontMetricsF& metrics, qreal width);

// A label that shows its text broken into lines by WrapAtBlanks at its present width,
// again at every resize. Its text stays the text it was given (text() has no added end
// of line); only the drawing breaks it. The lines show whole as its alignment says when
// its height holds them at its font; else at the largest smaller size, down to four
// fifths of its font's (or the part SetSmallestSize gives), that lets them all show.
// A label given home lines (SetHomeLines) shows a text that fits them there, at its
// bottom, and gives its whole height to longer ones only. When even that is not enough (a
// narrow screen) it shows at that smallest size the lines its height holds from the top,
// the last one ending in "…", and its tooltip gives the whole text: nothing is hidden
// without a sign.
class WrapAtBlanksLabel : public QLabel {
  Q_OBJECT
 public:
  explicit WrapAtBlanksLabel(QWidget* parent = nullptr);
  // What is drawn: the lines, in the font they are drawn in; whole when they are the
  // whole text, else the first lines of it, the last one cut and ending in "…".
  struct Shown {
    QFont font;
    QStringList lines;
    bool whole = true;
    QRect rect;   // where the lines are drawn, as the label's alignment places them in it
  };
  Shown ShownText() const;
  // The height the label needs to show its whole text at its present width, at the
  // smallest size it takes: at that height or more, nothing is cut.
  int HeightForWholeText() const;
  // A label that has room for longer texts above its usual lines: a text that shows
  // whole in `lines` lines' height of its font at the label's bottom, as a label that
  // high would show it (at its font or down to four fifths of it), is drawn there; only
  // a longer one takes the label's whole height. 0, the default, always takes the whole
  // height.
  void SetHomeLines(int lines);
  // The smallest size the label shows its text at, as a part of its font's size: four
  // fifths unless set.
  void SetSmallestSize(qreal part);

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QRect TextRect() const;
  // The bottom part of TextRect() that the home lines take: all of it when there are
  // none or they need more than it.
  QRect HomeRect() const;
  // The text shown in `r`: at the label's font, else at the largest smaller size, down
  // to `smallestPart` of the label's, that lets all of it show; not whole when none does.
  Shown WholeIn(const QRect& r, qreal smallestPart) const;
  // The smallest font, at most one point smaller at a time, of at least `part` of the
  // label's size.
  QFont SmallestFont(qreal part) const;
  // The height `lines` take when drawn one under the other in `font`.
  int LinesHeight(const QStringList& lines, const QFont& font) const;
  static constexpr qreal kUsualSmallestPart = 0.8;   // four fifths
  int homeLines_ = 0;
  qreal smallestPart_ = kUsualSmallestPart;
};

}  // namespace platform
