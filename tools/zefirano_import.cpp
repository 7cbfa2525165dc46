// SPDX-License-Identifier: GPL-3.0-or-later
// zefirano-import: builds a dictionary folder from dictionaries in the dictd format.
#include <getopt.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/dictimport.h"

namespace {

constexpr int kWritten = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 64;

constexpr const char* kUsageText =
    "Usage: zefirano-import -o DIR [-e INDEX]... [-i INDEX]...\n"
    "Builds the dictionary folder DIR (files ei_<initial>.txt) from dictd dictionaries.\n"
    "\n"
    "  -e, --english-italian INDEX  an English-Italian dictionary: its .index file, with its\n"
    "                               .dict.dz or .dict beside it\n"
    "  -i, --italian-english INDEX  an Italian-English dictionary, inverted: each English\n"
    "                               translation becomes a headword\n"
    "  -o, --output DIR             the folder to write; it takes the place of an older one\n"
    "                               only once complete\n"
    "  -h, --help                   show this help\n"
    "\n"
    "Entries with the same English part are merged into one line. The input files are only read.\n"
    "Exit status: 0 written, 1 an input could not be read or the folder written, 64 usage error.\n";

int usageError(const char* message) {
  std::fprintf(stderr, "zefirano-import: %s\n%s", message, kUsageText);
  return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  static const option kOptions[] = {{"english-italian", required_argument, nullptr, 'e'},
                                    {"italian-english", required_argument, nullptr, 'i'},
                                    {"output", required_argument, nullptr, 'o'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  struct Source {
    std::string index;
    bool inverted;
  };
  std::vector<Source> sources;
  std::string output;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, "e:i:o:h", kOptions, nullptr)) != -1;) {
    switch (c) {
      case 'e':
        sources.push_back({optarg, false});
        break;
      case 'i':
        sources.push_back({optarg, true});
        break;
      case 'o':
        output = optarg;
        break;
      case 'h':
        std::fputs(kUsageText, stdout);
        return kWritten;
      default:
        return usageError(optopt != 0 ? "option needs a value" : "unknown option");
    }
  }
  if (optind != argc) return usageError("unexpected argument");
  if (output.empty()) return usageError("give the output folder with -o");
  if (sources.empty()) return usageError("give at least one dictionary with -e or -i");

  try {
    zefirano::import::DictionaryBuilder builder;
    std::size_t read = 0;
    for (const Source& source : sources) {
      const auto entries = zefirano::import::readDictd(source.index);
      read += entries.size();
      for (const auto& entry : entries) {
        if (source.inverted) {
          builder.addItalianEnglish(entry);
        } else {
          builder.addEnglishItalian(entry);
        }
      }
    }
    const auto perFile = builder.write(output);
    std::size_t lines = 0;
    for (const auto& [name, count] : perFile) {
      std::printf("%-12s %6zu entries\n", name.c_str(), count);
      lines += count;
    }
    const auto& counts = builder.counts();
    std::printf("%zu source entries read; %zu headwords written to %s\n", read, lines,
                output.c_str());
    std::printf(
        "%zu characters replaced (equals signs, line breaks, controls), %zu transliterated, "
        "%zu dropped; %zu entries skipped\n",
        counts.replaced, counts.transliterated, counts.dropped, counts.skippedEntries);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zefirano-import: %s\n", error.what());
    return kFailed;
  }
  return kWritten;
}
