// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of making the base-form candidates of a query, beside that of reading a file.
#include <benchmark/benchmark.h>

#include <string>

#include "forms/baseforms.h"

namespace {

void candidates(benchmark::State& state, const std::string& query) {
  for (auto _ : state) benchmark::DoNotOptimize(zefirano::baseFormCandidates(query));
}

std::string longSelection() {
  std::string selection = "RESIDENTS";
  for (int i = 0; i < 2000; ++i) selection += " WERE RUNNING FROM THE HOUSES'";
  return selection;
}

BENCHMARK_CAPTURE(candidates, IrregularWord, std::string("CHILDREN"));
BENCHMARK_CAPTURE(candidates, RegularWord, std::string("STOPPED"));
BENCHMARK_CAPTURE(candidates, NoEnding, std::string("XYZ"));
BENCHMARK_CAPTURE(candidates, Phrase, std::string("TOOK OFF HIS BLACK CATS"));
BENCHMARK_CAPTURE(candidates, LongSelection, longSelection());

}  // namespace

BENCHMARK_MAIN();
