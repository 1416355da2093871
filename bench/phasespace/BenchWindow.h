#pragma once
// What the window benchmarks share: an offscreen environment, the main window shown,
// the simulation defaults and a first trajectory as warm-up.
#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>
#include <algorithm>
#include <vector>

#include "app/App.h"
#include "geometry/Math.h"
#include "phasespace/MW.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

namespace bench {

// Offscreen platform and a private runtime folder, unless the caller chose them.
inline void OffscreenEnvironment(const QTemporaryDir& runtime) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
}

inline MW* Window() {
  MW* mw = MW::Get();
  if (!mw->isVisible()) mw->show();
  return mw;
}

inline void Defaults() {
  App::Get()->SetSimulationDefaults();
  Math::xn.assign(2, 0.0);
  Math::xm.assign(2, 0.0);
  Math::x.assign(2, 0.0);
  Math::xx.assign(2, 0.0);
}

// The defaults with the English texts, as every benchmark starts.
inline void EnglishDefaults() {
  Defaults();
  SabirBasic::Langage = 0;
  SabirTarvelo::SetParamsLangage();
}

inline void FirstScan() {
  MW* mw = Window();
  App::Get()->ParamsChanged = true;
  mw->DoFirstScan();
}

// The statistic of a benchmark's fastest repetition.
inline double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace bench
