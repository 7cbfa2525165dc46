// SPDX-License-Identifier: GPL-3.0-or-later
// Micro-benchmarks of the headword lookup and the sweep on a generated 100 MB dictionary.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/programfolder.h"
#include "bench/dictgen.h"
#include "forms/baseforms.h"
#include "lookup/runlookup.h"

namespace {

using namespace zefirano;

// The dictionary is generated once, beside the benchmark, and reused by later runs.
const DictionaryFolder& benchDictionary() {
  static const DictionaryFolder folder = [] {
    const std::string path = programFolder() + "bench-dizionari";
    if (!std::filesystem::exists(path + "/ei_Z.txt")) bench::generateDictionary(path, 100'000'000);
    return DictionaryFolder(path);
  }();
  return folder;
}

std::int64_t bytesOf(const std::string& path) {
  return static_cast<std::int64_t>(std::filesystem::file_size(path));
}

std::int64_t sweepBytes() {
  std::int64_t total = 0;
  for (unsigned char initial : kSweepInitials) {
    total += bytesOf(benchDictionary().filePath(initial));
  }
  return total;
}

// The candidates of an inflected form whose base is missing too, as the rules make them for a
// plural in -IES; used where the base-form rules give none (a build without them).
std::vector<std::string> missCandidates(std::string_view query) {
  std::vector<std::string> candidates = baseFormCandidates(query);
  if (candidates.empty()) {
    const std::string stem(query.substr(0, query.size() - 3));
    candidates = {stem + "Y", stem + "IE", stem + "I", stem};
  }
  return candidates;
}

void lookUp(benchmark::State& state, std::string_view query, bool sweep, std::int64_t bytes,
            const LookupOptions& options = {}) {
  const DictionaryFolder& folder = benchDictionary();
  LineList lines;
  PlainProgress progress;
  for (auto _ : state) {
    RunLookup(query, sweep, folder, lines, progress, options);
    benchmark::DoNotOptimize(lines.count());
  }
  state.counters["lines"] = lines.count();
  if (bytes > 0) state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_HeadwordHitFirstLine(benchmark::State& state) {
  lookUp(state, bench::kFirstHeadword, false, 0);
}
void BM_HeadwordHitLastLine(benchmark::State& state) {
  lookUp(state, bench::kLastHeadword, false, bytesOf(benchDictionary().filePath('S')));
}
void BM_HeadwordMiss(benchmark::State& state) {
  lookUp(state, bench::kMissingHeadword, false, bytesOf(benchDictionary().filePath('S')));
}
// A miss of an inflected form, exact and with base forms: the query and its candidates are
// looked for in one pass over ei_S.txt, the largest file.
void BM_InflectedMissExact(benchmark::State& state) {
  lookUp(state, bench::kMissingInflected, false, bytesOf(benchDictionary().filePath('S')));
}
void BM_InflectedMissWithBaseForms(benchmark::State& state) {
  LookupOptions options;
  options.baseForms = true;
  options.baseFormList = [](std::string_view query) {
    return BaseFormList{missCandidates(query), 0, false};
  };
  state.counters["candidates"] =
      static_cast<double>(missCandidates(bench::kMissingInflected).size());
  lookUp(state, bench::kMissingInflected, false, bytesOf(benchDictionary().filePath('S')), options);
}
// The hardest case: a candidate that shares only the initial with the query (as WENT and WEND),
// so that every line of the file that starts with it is looked at.
void BM_InflectedMissWithADistantCandidate(benchmark::State& state) {
  LookupOptions options;
  options.baseForms = true;
  options.baseFormList = [](std::string_view) { return BaseFormList{{"SZQQ"}, 0, false}; };
  lookUp(state, bench::kMissingInflected, false, bytesOf(benchDictionary().filePath('S')), options);
}
// The reader's lookup of the programs (readerLookupOptions): a hit on the last line of ei_S.txt,
// alone and with a sentence around it, whose phrases are looked for in their files too (W, M,
// P, T, O, U and S: a phrase that is not there is only known once its file is read whole).
void BM_ReaderHitLastLine(benchmark::State& state) {
  lookUp(state, bench::kLastHeadword, false, bytesOf(benchDictionary().filePath('S')),
         readerLookupOptions(true));
}
void BM_ReaderHitLastLineWithContext(benchmark::State& state) {
  LookupOptions options = readerLookupOptions(true);
  const std::string word(bench::kLastHeadword);
  options.context.text = "We must put the " + word + " off until the evening.";
  options.context.offset = options.context.text.find(word);
  options.context.length = word.size();
  state.counters["phrases"] =
      static_cast<double>(options.phraseList(bench::kLastHeadword, options.context).size());
  lookUp(state, bench::kLastHeadword, false, bytesOf(benchDictionary().filePath('S')), options);
}
void BM_SweepFoundNowhere(benchmark::State& state) {
  lookUp(state, "QQQZ", true, sweepBytes());
}
void BM_SweepRare(benchmark::State& state) {
  lookUp(state, bench::kLastHeadword, true, sweepBytes());
}
void BM_SweepCommonHitsTheCap(benchmark::State& state) {
  lookUp(state, "ER", true, 0);
}

// The reading paths side by side, in one run: read(2) into a buffer or mapped windows, and the
// sweep's files one at a time or several at once.
ReadMethod methodOf(std::int64_t arg) {
  return arg == 0 ? ReadMethod::kCopy : ReadMethod::kMap;
}
void nameReading(benchmark::State& state, ReadMethod method, std::int64_t threads) {
  state.SetLabel(std::string(method == ReadMethod::kCopy ? "read" : "mmap") +
                 (threads > 0 ? ", " + std::to_string(threads) + " thread(s)" : ""));
}
// Arguments: the method (0 read, 1 mmap), the sweep's threads, the mapped window in KiB.
void BM_SweepReading(benchmark::State& state) {
  LookupOptions options;
  options.sweepReading.method = methodOf(state.range(0));
  options.sweepThreads = static_cast<unsigned>(state.range(1));
  options.sweepReading.windowSize = static_cast<std::size_t>(state.range(2)) << 10;
  nameReading(state, options.sweepReading.method, state.range(1));
  lookUp(state, "QQQZ", true, sweepBytes(), options);
}
// Argument: the method.
void BM_HeadwordMissReading(benchmark::State& state) {
  LookupOptions options;
  options.headwordReading.method = methodOf(state.range(0));
  nameReading(state, options.headwordReading.method, 0);
  lookUp(state, bench::kMissingHeadword, false, bytesOf(benchDictionary().filePath('S')), options);
}

BENCHMARK(BM_HeadwordHitFirstLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadwordHitLastLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadwordMiss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflectedMissExact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflectedMissWithBaseForms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflectedMissWithADistantCandidate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderHitLastLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderHitLastLineWithContext)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepFoundNowhere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepRare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepCommonHitsTheCap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepReading)
    ->ArgsProduct({{0}, {1, 2}, {1024}})
    ->ArgsProduct({{1}, {1, 2}, {256, 1024, 4096, 16384}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_HeadwordMissReading)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
