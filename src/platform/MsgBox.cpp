#include "platform/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
MsgBoxRecorder* current = nullptr;
MsgBoxFailureReporter& Reporter() {
  static MsgBoxFailureReporter r;
  return r;
}

// The buttons of a code, in the order the code lists them.
std::vector<QMessageBox::StandardButton> ButtonsFor(int code) {
  switch (code & 7) {
    case 1: return {QMessageBox::Ok, QMessageBox::Cancel};
    case 2: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case 3: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case 4: return {QMessageBox::Yes, QMessageBox::No};
    case 5: return {QMessageBox::Retry, QMessageBox::Cancel};
    default: return {QMessageBox::Ok};
  }
}

int AnswerFor(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok: return kMsgOk;
    case QMessageBox::Cancel: return kMsgCancel;
    case QMessageBox::Abort: return kMsgAbort;
    case QMessageBox::Retry: return kMsgRetry;
    case QMessageBox::Ignore: return kMsgIgnore;
    case QMessageBox::Yes: return kMsgYes;
    case QMessageBox::No: return kMsgNo;
    default: return -1;
  }
}

QMessageBox::Icon IconFor(int code) {
  switch (code & 0x70) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// Lines of ordinary length, up to this many average characters, stay on one line; longer
// ones wrap.
constexpr int kOrdinaryLine = 100;

// The widest Qt lets a message box grow on `screen`: beyond it, it squeezes the box.
int WidestBox(const QScreen* screen) {
  const int w = screen ? screen->availableGeometry().width() : 1024;
  return w <= 1024 ? w : std::min(w - 480, 1000);
}

// Qt sizes a box for its text and leaves 50 pixels beside its title. A window manager's
// title bar also holds the window's icon and its buttons, and many centre the title
// between them, so that a short text under a longer title would leave the title cut
// ("Wa…ng !"). The box is made at least as wide as its title in a bold face with the
// room of three title-bar buttons on each side, and its text column as wide as its
// longest line of ordinary length, so that such a line does not wrap.
void FitTitleAndLines(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!grid || !label) return;
  const int index = grid->indexOf(label);
  if (index < 0) return;
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
  const QMargins margins = grid->contentsMargins();
  const int widest = WidestBox(box.screen()) - margins.left() - margins.right();

  // A wrapped label lays its lines out to the fraction of a pixel and keeps one pixel
  // for its text cursor: a column narrower than that breaks a line (a web address at
  // one of its "/").
  const QFontMetricsF text(label->font());
  int longest = 0;
  for (const QString& line : label->text().split(u'\n'))
    longest = std::max(longest, static_cast<int>(std::ceil(text.horizontalAdvance(line))) + 1);
  // The icon and the indent beside the text column take about a hundred pixels.
  const int textColumn =
      std::min({longest, static_cast<int>(text.averageCharWidth() * kOrdinaryLine), widest - 100});

  QFont bold = box.font();
  bold.setBold(true);
  const QFontMetrics title(bold);
  const int button = title.height() + 6;
  const int titleWidth = title.horizontalAdvance(box.windowTitle());
  const int titleRow = box.windowTitle().isEmpty() ? 0 : std::min(titleWidth + 6 * button, widest);

  const int below = grid->rowCount();
  // Spacers of no height under the text column and under the whole box: the box grows
  // to them whatever Qt's own sizing decides.
  if (textColumn > 0)
    grid->addItem(new QSpacerItem(textColumn, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), below,
                  column);
  if (titleRow > 0)
    grid->addItem(new QSpacerItem(titleRow, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), below + 1,
                  0, 1, grid->columnCount());
}

int ShowReal(const ShownMessage& m) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // No widgets to show a box with: say so on stderr and take the dismissal answer.
    std::fprintf(stderr, "Message (not shown, no application): %s\n", qPrintable(m.text));
    return DefaultAnswerFor(m.code);
  }
  const std::unique_ptr<QMessageBox> box = MakeMessageBox(m, QApplication::activeWindow());
  box->exec();
  return AnswerOf(*box, m.code);
}

}  // namespace

int DefaultAnswerFor(int code) {
  switch (code & 7) {
    case 1: case 3: case 5: return kMsgCancel;
    case 2: return kMsgAbort;
    case 4: return kMsgNo;
    default: return kMsgOk;
  }
}

std::unique_ptr<QMessageBox> MakeMessageBox(const ShownMessage& m, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setText(m.text);
  box->setWindowTitle(m.title);
  box->setIcon(IconFor(m.code));
  const std::vector<QMessageBox::StandardButton> buttons = ButtonsFor(m.code);
  QMessageBox::StandardButtons all;
  for (auto b : buttons) all |= b;
  box->setStandardButtons(all);
  size_t def = (m.code & 512) ? 2 : (m.code & 256) ? 1 : 0;
  if (def >= buttons.size()) def = 0;
  box->setDefaultButton(buttons[def]);
  // Escape and the window's close button give the dismissal answer.
  const int dismiss = DefaultAnswerFor(m.code);
  for (auto b : buttons)
    if (AnswerFor(b) == dismiss) box->setEscapeButton(b);
  FitTitleAndLines(*box);
  return box;
}

int AnswerOf(const QMessageBox& box, int code) {
  const int dismiss = DefaultAnswerFor(code);
  QAbstractButton* clicked = box.clickedButton();
  if (!clicked) return dismiss;
  const int answer = AnswerFor(box.standardButton(clicked));
  return answer < 0 ? dismiss : answer;
}

MsgBoxFailureReporter SetMsgBoxFailureReporter(MsgBoxFailureReporter r) {
  MsgBoxFailureReporter old = std::move(Reporter());
  Reporter() = std::move(r);
  return old;
}

MsgBoxRecorder::MsgBoxRecorder() : previous_(current) { current = this; }
MsgBoxRecorder::~MsgBoxRecorder() { current = previous_; }
void MsgBoxRecorder::Queue(int answer) { queue_.push_back(answer); }
void MsgBoxRecorder::AnswerAllWith(int answer) { defaultAnswer_ = answer; }

int MsgBoxRecorder::Answer(const ShownMessage& m) {
  shown.push_back(m);
  if (!queue_.empty()) {
    const int a = queue_.front();
    queue_.pop_front();
    return a;
  }
  if (defaultAnswer_ >= 0) return defaultAnswer_;
  unanswered.push_back(m);
  const QString d = QStringLiteral("\"%1\" (code %2, title \"%3\")").arg(m.text).arg(m.code).arg(m.title);
  std::fprintf(stderr, "Unanswered message box: %s\n", qPrintable(d));
  if (Reporter()) {
    Reporter()(d);
  } else {
    std::fprintf(stderr, "No test reporter for unanswered message boxes: aborting.\n");
    std::abort();
  }
  return DefaultAnswerFor(m.code);
}

// The text-only form is the box of code 0 (OK, no icon) without a title.
int MsgBox(const QString& text) { return MsgBox(text, 0, QString()); }

int MsgBox(const QString& text, int code, const QString& title) {
  const ShownMessage m{text, code, title};
  if (current) return current->Answer(m);
  return ShowReal(m);
}

}  // namespace platform
