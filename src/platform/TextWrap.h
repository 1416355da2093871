#pragma once
// Text broken into lines between words only, for the program's long one-line texts
// (the information line in the main window, on the printed page and in the saved
// picture). Qt's own word wrap follows the Unicode line-breaking rules, which also
// break after a "." that no digit precedes and after a "/": "-.6707" would read "-."
// then "6707", "dx/dt(t=0)" "dx/" then "dt(t=0)". These lines break at blanks alone.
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
// of line); only the drawing breaks it. It shows as many lines as its height holds whole,
// from the top when they are not all shown, else as its alignment says.
class WrapAtBlanksLabel : public QLabel {
  Q_OBJECT
 public:
  explicit WrapAtBlanksLabel(QWidget* parent = nullptr);
  // Every line of the text at the label's present width.
  QStringList Lines() const;
  // The lines drawn: the first of Lines() that the label's height holds.
  QStringList ShownLines() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QRect TextRect() const;
  // The first of `lines` that the label's height holds whole, at least one.
  QStringList Fit(QStringList lines) const;
};

}  // namespace platform
