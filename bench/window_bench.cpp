// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the window under the offscreen platform: F2 with the sweep ticked, against the
// same lookup into a plain list; start-up to first paint.
//
// The dictionary is the generated one in the folder `dizionari` beside this program.
// window_bench --startup-only shows the window, prints the time to its first paint and ends,
// for measuring start-up and peak memory with /usr/bin/time -v.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextCursor>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/mainwindow.h"
#include "app/textpane.h"
#include "app/zefiranoapplication.h"
#include "base/programfolder.h"
#include "bench/dictgen.h"
#include "lookup/runlookup.h"

using zefirano::MainWindow;

namespace {

// The window the benchmarks drive.
MainWindow* window = nullptr;

// Waits for the first paint of a widget.
class FirstPaint : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

void selectInSource(const char* text) {
  window->sourcePane()->setPlainText(QString::fromLatin1(text));
  window->sourcePane()->selectAll();
}

// The F2 command alone, and with the repaint that shows its results.
void windowF2(benchmark::State& state, const char* selection, bool sweep) {
  window->sweepBox()->setChecked(sweep);
  selectInSource(selection);
  const bool paint = state.range(0) != 0;
  for (auto _ : state) {
    window->translateAction()->trigger();
    if (paint) QCoreApplication::processEvents();
  }
  state.counters["displayed_lines"] = window->resultPane()->displayedLineCount();
}

// Repainting the whole window, for comparison.
void BM_WindowRepaint(benchmark::State& state) {
  for (auto _ : state) window->repaint();
  state.counters["width"] = window->width();
  state.counters["height"] = window->height();
}
BENCHMARK(BM_WindowRepaint)->Unit(benchmark::kMillisecond);

void plainLookup(benchmark::State& state, const char* query, bool sweep) {
  const auto folder = zefirano::DictionaryFolder::besideProgram(zefirano::programFolder());
  zefirano::LineList lines;
  zefirano::PlainProgress progress;
  for (auto _ : state) zefirano::RunLookup(query, sweep, folder, lines, progress);
  state.counters["lines"] = lines.count();
}

void BM_WindowF2SweepFoundNowhere(benchmark::State& state) {
  windowF2(state, "qqqz", true);
}
void BM_PlainSweepFoundNowhere(benchmark::State& state) {
  plainLookup(state, "QQQZ", true);
}
void BM_WindowF2SweepCommon(benchmark::State& state) {
  windowF2(state, "er", true);
}
void BM_PlainSweepCommon(benchmark::State& state) {
  plainLookup(state, "ER", true);
}
void BM_WindowF2Headword(benchmark::State& state) {
  windowF2(state, "sfirstword", false);
}
void BM_PlainHeadword(benchmark::State& state) {
  plainLookup(state, "SFIRSTWORD", false);
}

BENCHMARK(BM_WindowF2SweepFoundNowhere)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_PlainSweepFoundNowhere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowF2SweepCommon)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_PlainSweepCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowF2Headword)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_PlainHeadword)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  const bool startupOnly = argc > 1 && std::strcmp(argv[1], "--startup-only") == 0;
  zefirano::ZefiranoApplication application(argc, argv);
  MainWindow form;
  window = &form;
  FirstPaint firstPaint;
  form.sourcePane()->installEventFilter(&firstPaint);
  form.show();
  while (!firstPaint.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  std::printf("start-up to first paint: %.1f ms (in process)\n",
              double(clock.nsecsElapsed()) / 1e6);
  if (startupOnly) return 0;

  const std::string folder = zefirano::programFolder() + "dizionari";
  if (!std::filesystem::exists(folder + "/ei_Z.txt"))
    zefirano::bench::generateDictionary(folder, 100'000'000);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
