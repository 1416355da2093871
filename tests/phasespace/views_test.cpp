// What the window shows is true at every view: each axis graduated from its own range,
// labels that differ from tick to tick down to the deepest zoom, a zoom too deep for
// the scale refused, labels and dots kept inside the frame, the information line of a
// scan naming the ranges that ran and shown whole, and a progress bar that ends at its
// end.
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <set>

#include "PhaseSpaceFixture.h"
#include "line_breaks.h"
#include "platform/TextWrap.h"
#include "platform/Numbers.h"

namespace {

class Views : public PhaseSpaceTest {
 protected:
  void SetUp() override {
    PhaseSpaceTest::SetUp();
    ShowAfterAFirstRunOf(20.0);
  }

  // Columns of the picture holding a tick of the horizontal axis: a vertical black run
  // up from the bottom edge of the plot, the length of a tick.
  std::vector<int> TickColumns() const {
    const int bottom = mw->MyScale->iRect->RightBottom->y;
    std::vector<int> cols;
    for (int x = 41; x < mw->MyScale->iRect->RightBottom->x - 1; ++x) {
      bool tick = true;
      for (int y = bottom - mw->TicSize; y < bottom - 1 && tick; ++y) tick = Pixel(x, y) == 0;
      // The axis line x = 0 runs the whole height: not a tick.
      if (tick && Pixel(x, bottom - 3 * mw->TicSize) != 0) cols.push_back(x);
    }
    return cols;
  }
  // Rows holding a tick of the vertical axis: a horizontal black run from the left edge.
  std::vector<int> TickRows() const {
    const int left = mw->MyScale->iRect->LeftTop->x;
    std::vector<int> rows;
    for (int y = 11; y < mw->MyScale->iRect->RightBottom->y - 1; ++y) {
      bool tick = true;
      for (int x = left + 1; x < left + mw->TicSize && tick; ++x) tick = Pixel(x, y) == 0;
      if (tick && Pixel(left + 3 * mw->TicSize, y) != 0) rows.push_back(y);
    }
    return rows;
  }
  // The labels of the ticks inside (lo, hi) at the plan's step and pattern.
  static QStringList Labels(const MW::AxisPlan& plan, double lo, double hi) {
    QStringList out;
    for (double k = std::ceil(lo / plan.step); k * plan.step <= hi; k += 1.0)
      if (lo < k * plan.step && k * plan.step < hi) out << platform::Format(k * plan.step, plan.pattern);
    return out;
  }
  void Select(QPoint a, QPoint b) {
    Press(a.x(), a.y());
    Release(a.x(), a.y());
    Press(a.x(), a.y());
    Release(b.x(), b.y());
    Move(b.x(), b.y());
  }
};

TEST_F(Views, EachAxisIsGraduatedFromItsOwnRangeAtEveryDepth) {
  struct Case {
    const char* name;
    double x0, x1, v0, v1;
  } cases[] = {
      {"full", -3.14159265, 3.14159265, -3.14159265, 3.14159265},
      {"flat", -3.14159265, 3.14159265, -0.2, 0.2},
      {"tall", 0.5, 0.52, -3.0, 3.0},
      {"a thousandth", 1.0, 1.001, 0.25, 0.2501},
      {"a millionth", -2.5, -2.5 + 1e-6, 0.7, 0.7 + 1e-6},
      {"a billionth", 1.234567, 1.234567 + 1e-9, -0.1 - 1e-9, -0.1},
      {"a billionth at pi", 3.14159, 3.14159 + 1e-9, 0.0, 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mw->RedrawData(c.x0, c.x1, c.v0, c.v1);
    ASSERT_DOUBLE_EQ(mw->MyScale->xRect->xMin, c.x0);
    const std::vector<int> cols = TickColumns();
    const std::vector<int> rows = TickRows();
    EXPECT_GE(cols.size(), 3u);
    EXPECT_LE(cols.size(), 12u);
    EXPECT_GE(rows.size(), 3u);
    EXPECT_LE(rows.size(), 12u);
    // Neighbouring labels read apart, and the read-out tells apart what they do.
    for (const auto& [plan, lo, hi] : {std::tuple{mw->PlanAcross(), c.x0, c.x1},
                                       std::tuple{mw->PlanUp(), c.v0, c.v1}}) {
      const QStringList labels = Labels(plan, lo, hi);
      EXPECT_GE(labels.size(), 2);
      EXPECT_EQ(std::set<QString>(labels.begin(), labels.end()).size(), size_t(labels.size()))
          << labels.join(' ').toStdString();
    }
    // Labels are drawn: ink right of the left ticks and above the bottom ones.
    int inked = 0;
    for (int y : rows)
      for (int x = 57; x < 200 && !inked; ++x) inked += Pixel(x, y - 4) == 0;
    EXPECT_GT(inked, 0);
  }
  // The full view keeps its look: one step of 0.7 on both axes, two decimals.
  mw->RedrawData(-3.14159265, 3.14159265, -3.14159265, 3.14159265);
  EXPECT_DOUBLE_EQ(mw->PlanAcross().step, 0.7);
  EXPECT_DOUBLE_EQ(mw->PlanUp().step, 0.7);
  EXPECT_EQ(mw->PlanAcross().pattern, "+#.00");
  EXPECT_EQ(mw->PlanUp().pattern, "+#.00");
}

TEST_F(Views, TheReadOutCarriesTheDecimalsTheLabelsNeed) {
  mw->RedrawData(1.0, 1.001, 0.25, 0.2501);
  Move(300, 200);
  const QString text = mw->STMousePos->text();
  // "X = +1.0002..., dX/dt = +.25004...": more than two decimals on both.
  const QRegularExpression form(R"(^X = \+1\.\d{4,}, dX/dt = \+\.25\d{3,}$)");
  EXPECT_TRUE(form.match(text).hasMatch()) << text.toStdString();
  // Two points a label step apart read apart (the step is about 86 pixels here).
  Move(390, 200);
  EXPECT_NE(mw->STMousePos->text(), text);
  // At the full view the read-out keeps its two decimals.
  mw->RedrawData(-3.14159265, 3.14159265, -3.14159265, 3.14159265);
  Move(300, 200);
  EXPECT_TRUE(QRegularExpression(R"(^X = [+-]\d?\.\d\d, dX/dt = [+-]\d?\.\d\d$)")
                  .match(mw->STMousePos->text())
                  .hasMatch())
      << mw->STMousePos->text().toStdString();
}

TEST_F(Views, AZoomTooDeepForTheScaleIsRefusedWithAMessage) {
  boxes.AnswerAllWith(platform::kMsgOk);
  for (int langage : {0, 1}) {
    SabirBasic::Langage = langage;
    SabirTarvelo::SetParamsLangage();
    boxes.shown.clear();
    // Deep already: 1e-9 across and high; a selection 5 pixels wide, 6e-12 across,
    // would leave neighbouring pixels without values of their own.
    const double x0 = 2.0, x1 = 2.0 + 1e-9;
    mw->RedrawData(x0, x1, 0.5, 0.5 + 1e-9);
    ASSERT_DOUBLE_EQ(mw->MyScale->xRect->xMax, x1);
    mw->OriginalWindowIsOn = false;
    Select(QPoint(100, 100), QPoint(105, 300));
    ASSERT_TRUE(mw->ScanningRectOn);
    Choose("zoomtowindow");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, SabirTarvelo::StrZoomTooDeep);
    EXPECT_EQ(boxes.shown[0].text.startsWith(langage == 0 ? "This rectangle" : "Ce rectangle"), true);
    EXPECT_EQ(boxes.shown[0].title, SabirBasic::Warning + " !");
    EXPECT_DOUBLE_EQ(mw->MyScale->xRect->xMin, x0);
    EXPECT_DOUBLE_EQ(mw->MyScale->xRect->xMax, x1);
    // The selection stays for another try.
    EXPECT_TRUE(mw->ScanningRectOn);
    mw->ScanningRectOn = false;
  }
  // A zoom of a thousandth of the full view is fine, and graduated.
  mw->RedrawData(-3.14159265, 3.14159265, -3.14159265, 3.14159265);
  boxes.shown.clear();
  Select(QPoint(400, 200), QPoint(401, 201));
  Choose("zoomtowindow");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_LT(mw->MyScale->xRect->xMax - mw->MyScale->xRect->xMin, 0.01);
  EXPECT_GE(TickColumns().size(), 3u);
}

TEST_F(Views, TheInformationLineNamesTheRangesTheScanRan) {
  App::Get()->NSamples = 2;
  struct Case {
    const char* name;
    double x0, x1, v0, v1;
    const char* ranges;
  } cases[] = {
      {"full view", -3.14159265, 3.14159265, -3.14159265, 3.14159265,
       ", +.00 < x(t=0) < +3.14, -3.14 < dx/dt(t=0) < +3.14"},
      {"zoomed", 0.5, 1.5, -1.0, 1.0, ", +.50 < x(t=0) < +1.50, -1.00 < dx/dt(t=0) < +1.00"},
      {"straddling x = 0", -1.0, 2.0, 0.25, 0.75, ", +.00 < x(t=0) < +2.00, +.25 < dx/dt(t=0) < +.75"},
      {"a thousandth wide", 1.0, 1.001, -2.0, -1.999,
       ", +1.0000 < x(t=0) < +1.0010, -2.0000 < dx/dt(t=0) < -1.9990"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mw->RedrawData(c.x0, c.x1, c.v0, c.v1);
    mw->OriginalWindowIsOn = std::string(c.name) == "full view";
    MW::ScanWorkers = -1;
    mw->DoScanAction();
    MW::ScanWorkers = 0;
    const QString line = mw->STError->text();
    EXPECT_TRUE(line.endsWith(QString::fromLatin1(c.ranges))) << line.toStdString();
    EXPECT_TRUE(line.startsWith("f = +1.01000, epsilon = +.10000, Tmax = +20 periods, step = "));
  }
  // The start-up bounds keep their values and their readers.
  EXPECT_EQ(App::Get()->PositionMin, 0.0);
  EXPECT_EQ(App::Get()->PositionMax, 3.14159265);
}

TEST_F(Views, TheInformationLineShowsWholeInTheWindow) {
  // The longest lines the window meets: a scan's at a deep zoom, in French, in the
  // window at its design size (that of a 1024-pixel screen).
  for (int langage : {0, 1}) {
    SabirBasic::Langage = langage;
    SabirTarvelo::SetParamsLangage();
    App::Get()->NSamples = 2;
    mw->RedrawData(-2.718281828, -2.718281828 + 1e-9, 3.000000001 - 1e-9, 3.000000001);
    mw->OriginalWindowIsOn = false;
    MW::ScanWorkers = -1;
    mw->DoScanAction();
    MW::ScanWorkers = 0;
    auto* label = qobject_cast<platform::WrapAtBlanksLabel*>(mw->STError);
    ASSERT_NE(label, nullptr);
    const QString text = label->text();
    ASSERT_GT(text.size(), 140);
    // All of it, in the font it is drawn in.
    const platform::WrapAtBlanksLabel::Shown shown = label->ShownText();
    EXPECT_TRUE(shown.whole) << text.toStdString();
    EXPECT_TRUE(BrokenAtBlanksOnly(text, shown.lines));
    const QRect need = QFontMetrics(shown.font, label)
                           .boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::AlignLeft,
                                         shown.lines.join(u'\n'));
    EXPECT_LE(need.height(), label->contentsRect().height()) << text.toStdString();
    EXPECT_LE(need.width(), label->contentsRect().width());
    // Within the window, above the canvas.
    EXPECT_LE(label->geometry().right(), mw->centralWidget()->width());
    EXPECT_LE(label->geometry().bottom(), mw->Cnvs->geometry().top());
  }
}

TEST_F(Views, ZoomedScanDotsStayInsideTheFrame) {
  // A view whose grid corners lie on the frame: the five-pixel dots there are cut at
  // the frame and nothing of them reaches the frame's lines or the margins.
  mw->RedrawData(0.5, 1.0, -0.5, 0.5);
  mw->OriginalWindowIsOn = false;
  App::Get()->NSamples = 3;
  mw->DoScanAction();
  const TRect& r = *mw->MyScale->iRect;
  const QImage& im = *mw->MyPict;
  auto coloured = [&](int x, int y) { return QColor(im.pixel(x, y)).hsvSaturation() > 100; };
  for (int x = 0; x < im.width(); ++x)
    for (int y : {r.LeftTop->y, r.RightBottom->y - 1})
      for (int d = -3; d <= 0; ++d) ASSERT_FALSE(coloured(x, y + (y == r.LeftTop->y ? d : -d))) << x << "," << y;
  for (int y = 0; y < im.height(); ++y)
    for (int x : {r.LeftTop->x, r.RightBottom->x - 1})
      for (int d = -3; d <= 0; ++d) ASSERT_FALSE(coloured(x + (x == r.LeftTop->x ? d : -d), y)) << x << "," << y;
}

// The graduations of a view drawn alone on a white picture (no frame, dots, axes or
// legends), sorted into tick pixels and label pixels.
class LabelsInFrame : public Views {
 protected:
  struct Ink {
    std::vector<QPoint> labels;
    std::vector<int> tickColumns;   // ticks of the position axis strictly inside the view
  };
  Ink GraduationsAlone() {
    mw->NewPicture(mw->Cnvs->width(), mw->Cnvs->height());
    mw->Graduate();
    mw->CurGraphics->Flush();
    const TEchelle& s = *mw->MyScale;
    const TRectDbl& r = *s.xRect;
    auto col = [&](double x) { return platform::ToInt32(s.alpha->xx * x + s.beta->xx); };
    auto row = [&](double v) { return platform::ToInt32(s.alpha->yy * v + s.beta->yy); };
    std::set<std::pair<int, int>> ticks;
    Ink ink;
    const double sv = mw->PlanUp().step, sx = mw->PlanAcross().step;
    for (double k = std::ceil(r.yMin / sv); k <= std::floor(r.yMax / sv); k += 1.0)
      for (int x = 0; x <= mw->TicSize; ++x) ticks.insert({col(r.xMin) + x, row(k * sv)});
    for (double k = std::ceil(r.xMin / sx); k <= std::floor(r.xMax / sx); k += 1.0) {
      for (int y = 1; y <= mw->TicSize; ++y) ticks.insert({col(k * sx), row(r.yMin) - y});
      if (r.xMin < k * sx && k * sx < r.xMax) ink.tickColumns.push_back(col(k * sx));
    }
    const QImage& im = *mw->MyPict;
    for (int y = 0; y < im.height(); ++y)
      for (int x = 0; x < im.width(); ++x)
        if ((im.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF && !ticks.count({x, y}))
          ink.labels.emplace_back(x, y);
    return ink;
  }
  // The label pixels on the frame's lines or beyond them, as text for a failure message.
  std::string OnOrBeyondTheFrame(const Ink& ink) const {
    const TRect& r = *mw->MyScale->iRect;
    const QRect inside(QPoint(r.LeftTop->x + 1, r.LeftTop->y + 1),
                       QPoint(r.RightBottom->x - 2, r.RightBottom->y - 2));
    std::string out;
    for (QPoint p : ink.labels)
      if (!inside.contains(p)) out += " " + std::to_string(p.x()) + "," + std::to_string(p.y());
    return out;
  }
  // Canvas sizes: the design size, and those of a 1024x768 and a 1280x1024 screen.
  void Canvas(int w, int h) {
    mw->Cnvs->resize(w, h);
    mw->InitScale();
    FirstRun();
  }
  // The graduations of the present view as the window draws them, the position axis
  // alone, and the boxes of the position labels and their ticks.
  struct AxesApart {
    QImage both, alone;
    std::vector<QRect> boxes;
  };
  AxesApart DrawAxesApart() {
    const MW::AxisPlan across = mw->PlanAcross();
    AxesApart out;
    mw->NewPicture(mw->Cnvs->width(), mw->Cnvs->height());
    mw->Graduate();
    mw->CurGraphics->Flush();
    out.both = mw->MyPict->copy();
    mw->NewPicture(mw->Cnvs->width(), mw->Cnvs->height());
    mw->GradHor(across.step, across.pattern, across.labelEvery);
    out.boxes = mw->PositionLabelInk(across.step, across.pattern, across.labelEvery);
    mw->CurGraphics->Flush();
    out.alone = *mw->MyPict;
    return out;
  }
  // The position axis read from the pixels of its picture drawn alone (`alone` of
  // DrawAxesApart): for each label, the box of its ink joined with its tick, the run of
  // ink that stands up from the bottom edge under the label's first characters.
  std::vector<QRect> PositionLabelsWithTheirTicks(const QImage& alone) const {
    const int bottom = mw->MyScale->iRect->RightBottom->y, tic = mw->TicSize;
    const auto inked = [&alone](int x, int y) { return (alone.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; };
    // A tick is a column inked on every row of its lower part, which no label reaches
    // (the labels stand on the ticks' top row).
    std::vector<int> ticks;
    for (int x = 0; x < alone.width(); ++x) {
      bool tick = true;
      for (int y = bottom - tic + 3; y < bottom && tick; ++y) tick = inked(x, y);
      if (tick) ticks.push_back(x);
    }
    const auto onTick = [&](int x, int y) {
      return y >= bottom - tic && y < bottom && std::binary_search(ticks.begin(), ticks.end(), x);
    };
    // The labels' ink, column by column; the glyphs of one label stand a few blank
    // columns apart at most, two labels much further.
    std::vector<QRect> columns(alone.width());
    for (int y = 0; y <= bottom; ++y)
      for (int x = 0; x < alone.width(); ++x)
        if (inked(x, y) && !onTick(x, y)) columns[x] |= QRect(x, y, 1, 1);
    constexpr int kWithinALabel = 5;
    std::vector<QRect> labels;
    int lastInked = -1000;
    for (int x = 0; x < alone.width(); ++x) {
      if (columns[x].isEmpty()) continue;
      if (x - lastInked - 1 < kWithinALabel && !labels.empty()) labels.back() |= columns[x];
      else labels.push_back(columns[x]);
      lastInked = x;
    }
    std::vector<QRect> boxes;
    std::set<int> taken;
    for (const QRect& label : labels) {
      // Its tick: the nearest, under its first characters.
      const auto nearest = std::min_element(ticks.begin(), ticks.end(), [&label](int a, int b) {
        return std::abs(a - label.left()) < std::abs(b - label.left());
      });
      if (nearest == ticks.end() || std::abs(*nearest - label.left()) > 12 || !taken.insert(*nearest).second) {
        ADD_FAILURE() << "no tick of its own under the label at " << label.left() << ".." << label.right();
        return {};
      }
      QRect box = label;
      for (int y = bottom - tic; y < bottom; ++y)
        if (inked(*nearest, y)) box |= QRect(*nearest, y, 1, 1);
      boxes.push_back(box);
    }
    return boxes;
  }
};

TEST_F(LabelsInFrame, NoLabelCrossesTheFramesLinesAtAnyView) {
  struct View {
    std::string name;
    double x0, x1, v0, v1;
  };
  // Narrow views slid by a thirteenth of a tick step at a time, so that the last tick of
  // each axis comes at every distance from the frame's right and top lines.
  std::vector<View> views;
  for (int i = 0; i < 13; ++i) {
    const double x0 = 0.4345 + i * 1e-4 / 13, v0 = -0.6707 + i * 1.3e-4 / 13;
    views.push_back({"1e-3 #" + std::to_string(i), x0, x0 + 1e-3, v0, v0 + 1e-3});
    const double x6 = 0.64528 + i * 1e-7 / 13, v6 = -2.5 + i * 1.3e-7 / 13;
    views.push_back({"1e-6 #" + std::to_string(i), x6, x6 + 1e-6, v6, v6 + 1e-6});
  }
  for (QSize canvas : {QSize(913, 570), QSize(884, 646), QSize(1140, 902)}) {
    Canvas(canvas.width(), canvas.height());
    SCOPED_TRACE(canvas.width());
    // The full view labels every tick inside it, the last one too: a label that touched
    // the right line is moved in by a few pixels and keeps its tick under its sign.
    {
      const Ink ink = GraduationsAlone();
      ASSERT_EQ(ink.tickColumns.size(), 9u);
      const int band = mw->MyScale->iRect->RightBottom->y - mw->TicSize;
      for (int c : ink.tickColumns) {
        const bool labelled = std::any_of(ink.labels.begin(), ink.labels.end(), [&](QPoint p) {
          return p.y() < band && p.y() > band - 14 && p.x() >= c - 7 && p.x() <= c + 7;
        });
        EXPECT_TRUE(labelled) << "tick at column " << c;
      }
      EXPECT_EQ(OnOrBeyondTheFrame(ink).substr(0, 80), "") << "full view";
    }
    for (const View& v : views) {
      SCOPED_TRACE(v.name);
      mw->RedrawData(v.x0, v.x1, v.v0, v.v1);
      ASSERT_DOUBLE_EQ(mw->MyScale->xRect->xMin, v.x0);
      const Ink ink = GraduationsAlone();
      EXPECT_GT(ink.labels.size(), 200u);   // labels are drawn
      EXPECT_EQ(OnOrBeyondTheFrame(ink).substr(0, 80), "");
    }
  }
}

// The two axes' labels meet in the lower left corner: a velocity label whose tick lies
// near the bottom edge would stand across the first position labels. Swept through the
// bottom 60 pixels, at a full, a narrow and a very deep view, on the design canvas and on
// that of an 800x600 screen: no pixel of a velocity label comes inside the box of a
// position label's ink, the boxes hold all of the position labels' ink, and a velocity
// label well above the position labels still shows. Its tick always stays.
TEST_F(LabelsInFrame, VelocityLabelsGiveWayToThePositionLabels) {
  struct Range {
    const char* name;
    double x0, width, v0, height;
  };
  const Range ranges[] = {
      {"full", -3.14159265, 6.2831853, -3.14159265, 6.2831853},
      {"0.03 wide", 0.6134, 0.03, 0.41, 0.03},
      {"2.5e-9 wide", 1.6134607890, 2.5e-9, 1.000000001, 2.5e-9},
  };
  // The design canvas, and the canvas the start gives on an 800x600 screen.
  const int top = mw->Cnvs->y();
  for (QSize canvas : {QSize(913, 570), QSize(800 - 100 - 40, 600 - 50 - top - 20)}) {
    Canvas(canvas.width(), canvas.height());
    const int bottom = mw->MyScale->iRect->RightBottom->y, left = mw->MyScale->iRect->LeftTop->x;
    const int height = mw->MyScale->iRect->Height();
    int leftOut = 0;
    for (const Range& range : ranges) {
      // The velocity step of this height, and a tick value to slide under the edge.
      mw->RedrawData(range.x0, range.x0 + range.width, range.v0, range.v0 + range.height);
      const double step = mw->PlanUp().step;
      ASSERT_GT(step, 0.0) << range.name;
      const double tick = std::ceil(range.v0 / step) * step;
      for (int d = 0; d <= 60; ++d) {
        SCOPED_TRACE(::testing::Message() << canvas.width() << "x" << canvas.height() << ", " << range.name
                                          << ", a velocity tick " << d << " px above the bottom edge");
        const double v0 = tick - d * range.height / height;
        mw->RedrawData(range.x0, range.x0 + range.width, v0, v0 + range.height);
        ASSERT_DOUBLE_EQ(mw->MyScale->xRect->yMin, v0);
        const MW::AxisPlan across = mw->PlanAcross(), up = mw->PlanUp();
        ASSERT_DOUBLE_EQ(up.step, step);
        const AxesApart drawn = DrawAxesApart();
        const QImage &both = drawn.both, &alone = drawn.alone;
        const std::vector<QRect>& boxes = drawn.boxes;
        ASSERT_FALSE(boxes.empty());
        const TEchelle& s = *mw->MyScale;
        std::set<int> velocityTickRows, positionTickColumns;
        for (double k = std::ceil(v0 / up.step); k * up.step <= v0 + range.height; k += 1.0)
          velocityTickRows.insert(platform::ToInt32(s.alpha->yy * (k * up.step) + s.beta->yy));
        for (double k = std::ceil(range.x0 / across.step); k * across.step <= range.x0 + range.width; k += 1.0)
          positionTickColumns.insert(platform::ToInt32(s.alpha->xx * (k * across.step) + s.beta->xx));
        // The boxes are the ink's own, smoothed edges included (checked below).
        const auto inBox = [&boxes](QPoint p) {
          return std::any_of(boxes.begin(), boxes.end(),
                             [p](const QRect& b) { return b.contains(p); });
        };
        std::string velocityInBoxes, positionOutside;
        bool lowestShows = false;
        const int lowestRow = *velocityTickRows.rbegin();
        for (int y = std::max(0, bottom - 100); y <= bottom; ++y) {
          for (int x = 0; x < alone.width(); ++x) {
            const QPoint p(x, y);
            const bool positionInk = (alone.pixel(p) & 0xFFFFFF) != 0xFFFFFF;
            const bool positionTick = positionTickColumns.count(x) && y >= bottom - mw->TicSize && y < bottom;
            if (positionInk && !positionTick && !inBox(p)) positionOutside += " " + std::to_string(x) + "," + std::to_string(y);
            // What the velocity axis added: its ticks and its labels.
            if (both.pixel(p) == alone.pixel(p)) continue;
            if (velocityTickRows.count(y) && x >= left && x <= left + mw->TicSize) continue;
            if (inBox(p)) velocityInBoxes += " " + std::to_string(x) + "," + std::to_string(y);
            if (x > left + mw->TicSize && std::abs(y - lowestRow) <= 20) lowestShows = true;
          }
        }
        EXPECT_EQ(velocityInBoxes.substr(0, 120), "");
        EXPECT_EQ(positionOutside.substr(0, 120), "");
        // Clear of the position labels (their ink reaches about 35 pixels up), the
        // lowest velocity label is written as before.
        if (bottom - lowestRow >= 45) {
          EXPECT_TRUE(lowestShows);
        }
        if (!lowestShows && bottom - lowestRow > 0) ++leftOut;
      }
    }
    // The sweep did bring the axes together.
    EXPECT_GT(leftOut, 0);
  }
}

// Side by side, on rows they share, the lowest velocity label keeps from a position label
// and its tick the blank that one axis keeps between its labels, else it is left out and
// its tick stays: a velocity label one blank pixel from "-2.80" would read "-4.90-2.80",
// and one beside a position tick would seem to stand on it. The view slides sideways by
// a fortieth of a tick step at a time, so that the first position label and its tick pass
// along the lowest velocity label, whose tick stands 1 to 12 pixels above the bottom
// edge (at the lowest, the velocity label comes below the position labels' ink, beside
// their ticks only); on the design canvas and on that of an 800x600 screen. Both axes are
// measured on the pixels drawn: the position labels and ticks on the position axis drawn
// alone, the velocity label as what the velocity axis adds to that picture.
TEST_F(LabelsInFrame, SideBySideTheAxesKeepTheBlankBetweenLabels) {
  const int top = mw->Cnvs->y();
  for (QSize canvas : {QSize(913, 570), QSize(800 - 100 - 40, 600 - 50 - top - 20)}) {
    Canvas(canvas.width(), canvas.height());
    const int bottom = mw->MyScale->iRect->RightBottom->y, left = mw->MyScale->iRect->LeftTop->x;
    const int height = mw->MyScale->iRect->Height();
    const double wide = 6.2831853, high = 6.13;   // the view of dX/dt max 1.23, dX/dt min -4.9
    mw->RedrawData(-wide / 2, wide / 2, -4.9, -4.9 + high);
    const MW::AxisPlan across0 = mw->PlanAcross(), up0 = mw->PlanUp();
    ASSERT_GT(up0.step, 0.0);
    ASSERT_GT(across0.step, 0.0);
    const double tick = std::ceil(-4.9 / up0.step) * up0.step;
    int shown = 0, leftOut = 0;
    for (int d = 1; d <= 12; ++d) {
      const double v0 = tick - d * high / height;
      for (int i = 0; i < 40; ++i) {
        const double x0 = -wide / 2 - i * across0.step / 40;
        SCOPED_TRACE(::testing::Message() << canvas.width() << "x" << canvas.height() << ", velocity tick " << d
                                          << " px above the bottom edge, x from " << x0);
        mw->RedrawData(x0, x0 + wide, v0, v0 + high);
        const MW::AxisPlan up = mw->PlanUp();
        ASSERT_DOUBLE_EQ(up.step, up0.step);
        const AxesApart drawn = DrawAxesApart();
        const QImage &both = drawn.both, &alone = drawn.alone;
        const std::vector<QRect> boxes = PositionLabelsWithTheirTicks(alone);
        ASSERT_FALSE(boxes.empty());
        const TEchelle& s = *mw->MyScale;
        const int lowestRow = platform::ToInt32(s.alpha->yy * tick + s.beta->yy);
        const int nextRow = platform::ToInt32(s.alpha->yy * (tick + up.step) + s.beta->yy);
        ASSERT_EQ(lowestRow, bottom - d);
        // What the velocity axis added near the bottom edge, below the next label up: the
        // lowest tick, on its row from the left edge on, and the lowest label's ink.
        int tickStart = -1;
        for (int x = left - 1; x <= left + 1 && tickStart < 0; ++x)
          if ((both.pixel(x, lowestRow) & 0xFFFFFF) != 0xFFFFFF) tickStart = x;
        ASSERT_GE(tickStart, 0) << "the lowest velocity tick is drawn from the left edge";
        int tickInk = 0;
        for (int x = tickStart; x < tickStart + mw->TicSize; ++x)
          tickInk += (both.pixel(x, lowestRow) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_EQ(tickInk, mw->TicSize) << "the lowest velocity tick stays";
        QRect velocity;
        for (int y = nextRow + 3; y <= bottom; ++y)
          for (int x = tickStart + 1; x < left + 200; ++x)
            if (both.pixel(x, y) != alone.pixel(x, y) && !(y == lowestRow && x <= tickStart + mw->TicSize))
              velocity |= QRect(x, y, 1, 1);
        if (velocity.isEmpty()) {
          ++leftOut;
          continue;
        }
        ++shown;
        for (const QRect& b : boxes) {
          if (b.bottom() < velocity.top() || b.top() > velocity.bottom()) {
            // One above the other: one blank row at least.
            if (b.right() >= velocity.left() && b.left() <= velocity.right()) {
              EXPECT_TRUE(b.bottom() < velocity.top() - 1 || b.top() > velocity.bottom() + 1);
            }
            continue;
          }
          // Negative where they overlap.
          const int blank = std::max(b.left() - velocity.right(), velocity.left() - b.right()) - 1;
          EXPECT_GE(blank, 8) << "velocity label at " << velocity.left() << ".." << velocity.right()
                              << ", position label and tick at " << b.left() << ".." << b.right();
        }
      }
    }
    // The sweep did show the label beside position labels, and left it out where they met.
    EXPECT_GT(shown, 0);
    EXPECT_GT(leftOut, 0);
  }
}

// Where the two axes' labels do not meet, the picture is the one drawn before the
// velocity labels learnt to give way: the default view on the usual canvases.
TEST_F(LabelsInFrame, TheDefaultViewIsDrawnAsBefore) {
  for (QSize canvas : {QSize(913, 570), QSize(884, 646), QSize(1140, 902), QSize(1780, 958)}) {
    SCOPED_TRACE(canvas.width());
    Canvas(canvas.width(), canvas.height());
    const MW::AxisPlan across = mw->PlanAcross(), up = mw->PlanUp();
    mw->NewPicture(mw->Cnvs->width(), mw->Cnvs->height());
    mw->Graduate();
    mw->CurGraphics->Flush();
    const QImage now = mw->MyPict->copy();
    mw->NewPicture(mw->Cnvs->width(), mw->Cnvs->height());
    mw->GradVert(up.step, up.pattern);
    mw->GradHor(across.step, across.pattern, across.labelEvery);
    mw->CurGraphics->Flush();
    EXPECT_TRUE(now == *mw->MyPict);
  }
}

TEST_F(Views, TheProgressBarEndsAtItsEndForAnyF) {
  Monitor* mon = Monitor::Get();
  for (double f : {0.5, 1.01, 2.0}) {
    SCOPED_TRACE(f);
    App* a = App::Get();
    a->Omega = f;
    a->Pas = 6.2831853 / a->Omega / a->NPas;
    FirstRun();
    EXPECT_EQ(mon->PBProgress->Value(), mon->PBProgress->Maximum());
    EXPECT_NEAR(mon->PBProgress->Maximum(), mw->NbrOfNotedPoints, 1);
    // A shift-click trajectory.
    shift = true;
    Move(600, 200);
    Press(600, 200);
    Release(600, 200);
    shift = false;
    EXPECT_EQ(mon->PBProgress->Value(), mon->PBProgress->Maximum());
    // A scan on worker threads and one on this thread.
    for (int workers : {0, -1}) {
      MW::ScanWorkers = workers;
      mw->DoScanAction();
      EXPECT_EQ(mon->PBProgress->Value(), mon->PBProgress->Maximum()) << workers;
      EXPECT_NEAR(mon->PBProgress->Maximum(), 9 * f * a->TMax, 9 * 2);
    }
    MW::ScanWorkers = 0;
  }
}

}  // namespace
