// SPDX-License-Identifier: GPL-3.0-or-later
// zefirano-gendict: writes a generated dictionary folder for benchmarks.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/dictgen.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr,
                 "Usage: zefirano-gendict FOLDER [MEGABYTES]\n"
                 "Writes the 38 files of a generated dictionary (default 100 MB).\n");
    // Exit code 64 is the usual code for a usage error, shared with the size check below.
    return 64;
  }
  // std::atof gives 0 for text that is not a number, so such a size falls to the check below.
  const double megabytes = argc == 3 ? std::atof(argv[2]) : 100.0;
  if (megabytes <= 0) {
    std::fprintf(stderr, "zefirano-gendict: give a size above 0\n");
    return 64;
  }
  try {
    // Megabytes are decimal and truncated to bytes: 2.5 becomes 2,500,000.
    zefirano::bench::generateDictionary(argv[1], static_cast<std::size_t>(megabytes * 1e6));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zefirano-gendict: %s\n", error.what());
    return 1;
  }
  return 0;
}
