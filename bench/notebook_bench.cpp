// SPDX-License-Identifier: GPL-3.0-or-later
// The notebook's costs: reading 1,000 kept words (what opening their list costs), keeping one
// more (re-read, rewrite, fsync, rename), a batch of history lines, and the export.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "notebook/flashcards.h"
#include "notebook/history.h"
#include "notebook/keptwords.h"

namespace {

// A notebook folder of 1,000 kept words with sentences of about 80 characters, and a full
// history; removed at the end.
class Notebook {
 public:
  // Keeps 1,000 words before a single save, so the file is written once, then records 1,000
  // history lines before one flush.
  Notebook() {
    char name[] = "/tmp/notebook_bench.XXXXXX";
    // mkdtemp replaces the XXXXXX of name in place and returns it; folder_ copies it before name
    // goes out of scope.
    folder_ = ::mkdtemp(name);
    zefirano::KeptWords words(folder_);
    for (int n = 0; n < 1000; ++n) {
      words.keep({"WORD" + std::to_string(n), "parola; vocabolo; termine",
                  "This is the sentence in which word number " + std::to_string(n) +
                      " was met, quite long.",
                  "2026-12-17"});
    }
    words.save();
    zefirano::History history(folder_);
    for (int n = 0; n < 1000; ++n) history.record("some query " + std::to_string(n));
    history.flush();
  }
  ~Notebook() { std::filesystem::remove_all(folder_); }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

// Built on the first call and shared by all four benchmarks; its destructor removes the folder at
// program exit.
const Notebook& notebook() {
  static const Notebook instance;
  return instance;
}

// Each iteration builds and loads a fresh KeptWords, so the timing includes opening and parsing
// the whole file; file_bytes gives its size.
void loadThousandWords(benchmark::State& state) {
  for (auto _ : state) {
    zefirano::KeptWords words(notebook().folder());
    words.load();
    benchmark::DoNotOptimize(words.words());
  }
  state.counters["file_bytes"] = static_cast<double>(
      std::filesystem::file_size(notebook().folder() + "/" + zefirano::kKeptWordsFile));
}

void keepOneMore(benchmark::State& state) {
  zefirano::KeptWords words(notebook().folder());
  words.load();
  int n = 0;
  for (auto _ : state) {
    // The names repeat every ten iterations, EXTRA0 to EXTRA9, and each save rewrites the shared
    // folder's file that later benchmarks load.
    words.keep({"EXTRA" + std::to_string(n++ % 10), "in più", "An extra word.", "2026-12-17"});
    words.save();
  }
}

void historyBatchOfTen(benchmark::State& state) {
  zefirano::History history(notebook().folder());
  history.load();
  int n = 0;
  for (auto _ : state) {
    // n is never reset, so every recorded line differs and the history file keeps growing, which
    // file_bytes shows afterwards.
    for (int i = 0; i < 10; ++i) history.record("batch query " + std::to_string(n++));
    history.flush();
  }
  state.counters["file_bytes"] = static_cast<double>(
      std::filesystem::file_size(notebook().folder() + "/" + zefirano::kHistoryFile));
}

void exportThousandWords(benchmark::State& state) {
  zefirano::KeptWords words(notebook().folder());
  words.load();
  // The list is read once, outside the timed loop, so only the export is measured.
  const std::vector<zefirano::KeptWord> list = words.words();
  for (auto _ : state) {
    benchmark::DoNotOptimize(zefirano::exportText(list, zefirano::ExportFormat::kAnki));
  }
}

BENCHMARK(loadThousandWords)->Unit(benchmark::kMicrosecond);
BENCHMARK(keepOneMore)->Unit(benchmark::kMicrosecond);
BENCHMARK(historyBatchOfTen)->Unit(benchmark::kMicrosecond);
BENCHMARK(exportThousandWords)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
