// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the window under the offscreen platform: F2 with the sweep ticked, against the
// same lookup into a plain list; start-up to first paint.
//
// The dictionary is the generated one in the folder `dizionari` beside this program.
// window_bench --startup-only shows the window, prints the time to its first paint and ends,
// for measuring start-up and peak memory with /usr/bin/time -v.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextCursor>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/textpane.h"
#include "app/tform1.h"
#include "app/zefiranoapplication.h"
#include "bench/dictgen.h"
#include "lookup/runlookup.h"

TForm1* Form1 = nullptr;

namespace {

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
  Form1->Memo2->setPlainText(QString::fromLatin1(text));
  Form1->Memo2->selectAll();
}

// The F2 command alone, and with the repaint that shows its results.
void windowF2(benchmark::State& state, const char* selection, bool sweep) {
  Form1->CheckBox1->setChecked(sweep);
  selectInSource(selection);
  const bool paint = state.range(0) != 0;
  for (auto _ : state) {
    Form1->raduci1Click();
    if (paint) QCoreApplication::processEvents();
  }
  state.counters["displayed_lines"] = Form1->Memo1->displayedLineCount();
}

// Repainting the whole window, for comparison.
void BM_WindowRepaint(benchmark::State& state) {
  for (auto _ : state) Form1->repaint();
  state.counters["width"] = Form1->width();
  state.counters["height"] = Form1->height();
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
  TForm1 form;
  Form1 = &form;
  FirstPaint firstPaint;
  form.Memo2->installEventFilter(&firstPaint);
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
