// The texts a scan shows while it runs on worker threads, as the labels paint them.
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <vector>

#include "PhaseSpaceFixture.h"

namespace {

class ScanTexts : public PhaseSpaceTest {
 protected:
  void TearDown() override {
    MW::ScanWorkers = 0;
    PhaseSpaceTest::TearDown();
  }
};

}  // namespace

// What the status line and the progress window's sample label paint while a scan of the
// full view runs on worker threads. The store takes the trajectories in grid order, so
// the scan waits for the first one that runs while the others are computed: from then on
// both texts name that grid point, with its own initial condition, never a point on the
// left of x = 0, which is not integrated. Every trajectory here takes some 10^10 steps,
// far more than the test lasts, so the scan is sure to be waiting for the first one when
// both labels have been painted; Escape then ends it, and what is painted as it ends is
// held to the same rule.
TEST_F(ScanTexts, NameTheGridPointTheStoreAwaits) {
  if (MW* old = MW::Existing()) delete old;
  App* a = App::Get();
  a->SetSimulationDefaults();
  a->TMax = 1000.0;
  a->NSamples = 11;
  mw = MW::Get();
  mw->show();
  FirstRun();
  a->NPas = 10'000'000;
  a->Pas = (6.2831853 / a->Omega) / a->NPas;

  const TRectDbl r = *mw->MyScale->xRect;
  const int n = a->NSamples;
  const double dx = (r.xMax - r.xMin) / (n - 1), dv = (r.yMax - r.yMin) / (n - 1);
  auto xOf = [&](int i) { return r.xMin + i * dx; };
  auto vOf = [&](int j) { return r.yMin + j * dv; };
  auto runs = [&](int i) { return std::fabs(xOf(i)) < 0.00001 || xOf(i) > 0.0; };
  int firstColumn = 0;
  while (!runs(firstColumn)) ++firstColumn;
  ASSERT_EQ(firstColumn, 5);   // the columns x < 0 are skipped

  QLabel* status = mw->STMousePos;
  QLabel* sample = Monitor::Get()->STIJ;
  const QRegularExpression indices(QStringLiteral("^i =(\\d+), j = (\\d+)$"));
  const QRegularExpression condition(QStringLiteral("^x = (\\S+), v = (\\S+)$"));
  struct Paint {
    bool ofStatus;
    QString status, sample;   // both texts as they stand when one of the labels paints
    bool beforeEscape;
  };
  class PaintLog : public QObject {
   public:
    PaintLog(QLabel* s, QLabel* c, const QRegularExpression& ij, const QRegularExpression& xv)
        : status(s), sample(c), indices(ij), condition(xv) {}
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint && platform::RunInProgress()) {
        paints.push_back({o == status, status->text(), sample->text(), !escaped});
        if (o == status && indices.match(status->text()).hasMatch()) statusNamed = true;
        if (o == sample && condition.match(sample->text()).hasMatch()) sampleNamed = true;
      }
      return false;
    }
    QLabel* status;
    QLabel* sample;
    const QRegularExpression& indices;
    const QRegularExpression& condition;
    std::vector<Paint> paints;
    bool statusNamed = false, sampleNamed = false, escaped = false;
  } log(status, sample, indices, condition);
  status->installEventFilter(&log);
  sample->installEventFilter(&log);
  // Escape once both labels painted a grid point; a minute without that (far more than a
  // loaded machine needs to paint them) ends the scan too, as a failure.
  QTimer probe;
  probe.setInterval(0);
  QElapsedTimer sinceStart;
  bool gaveUp = false;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (log.escaped || !platform::RunInProgress()) return;
    if (!(log.statusNamed && log.sampleNamed)) {
      if (sinceStart.elapsed() < 60000) return;
      gaveUp = true;
    }
    log.escaped = true;
    QTest::keyClick(mw, Qt::Key_Escape);
  });
  probe.start();
  sinceStart.start();
  MW::ScanWorkers = 0;
  mw->DoScanAction();
  probe.stop();
  status->removeEventFilter(&log);
  sample->removeEventFilter(&log);
  ASSERT_TRUE(log.escaped) << "the scan ended before both texts were painted";
  EXPECT_FALSE(gaveUp) << "in a minute of the scan the status line painted "
                       << (log.statusNamed ? "" : "no ") << "grid point, the progress window "
                       << (log.sampleNamed ? "an" : "no") << " initial condition";
  EXPECT_TRUE(mw->LastRunStopped());

  // The grid point whose initial condition the sample label reads, within the two
  // decimals it shows; -1 when none is.
  auto pointOf = [&](const QString& text, int& gi, int& gj) {
    gi = gj = -1;
    const QRegularExpressionMatch m = condition.match(text);
    if (!m.hasMatch()) return;
    bool okX = false, okV = false;
    const double x = m.captured(1).toDouble(&okX), v = m.captured(2).toDouble(&okV);
    if (!okX || !okV) return;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (std::fabs(x - xOf(i)) <= 0.00501 && std::fabs(v - vOf(j)) <= 0.00501) {
          gi = i;
          gj = j;
        }
  };
  int namedBeforeEscape = 0;
  for (const Paint& p : log.paints) {
    SCOPED_TRACE("painted with \"" + p.status.toStdString() + "\" and \"" +
                 p.sample.toStdString() + "\"" + (p.beforeEscape ? "" : " after Escape"));
    const QRegularExpressionMatch m = indices.match(p.status);
    int si = -1, sj = -1, xi = -1, xj = -1;
    if (m.hasMatch()) {
      si = m.captured(1).toInt();
      sj = m.captured(2).toInt();
    }
    pointOf(p.sample, xi, xj);
    if (p.ofStatus && si >= 0) {
      EXPECT_TRUE(runs(si)) << "the status line names a grid point that is skipped";
      // Its initial condition is the one the progress window reads meanwhile.
      EXPECT_EQ(xi, si);
      EXPECT_EQ(xj, sj);
    }
    if (!p.ofStatus && condition.match(p.sample).hasMatch()) {
      ASSERT_GE(xi, 0) << "no grid point has that initial condition";
      EXPECT_TRUE(runs(xi)) << "the progress window names a grid point that is skipped";
      if (si >= 0) {
        EXPECT_EQ(si, xi);
        EXPECT_EQ(sj, xj);
      }
    }
    // Until Escape the scan waits for its first trajectory, at (5, 0).
    if (p.beforeEscape && (p.ofStatus ? si : xi) >= 0) {
      ++namedBeforeEscape;
      EXPECT_EQ(p.ofStatus ? si : xi, firstColumn);
      EXPECT_EQ(p.ofStatus ? sj : xj, 0);
    }
  }
  EXPECT_GE(namedBeforeEscape, 2);
  EXPECT_TRUE(boxes.shown.empty());
}
