// SPDX-License-Identifier: GPL-3.0-or-later
// zefirano-import: builds a dictionary folder from dictionaries in the dictd format.
#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "base/commandline.h"
#include "importer/importrun.h"
#include "importer/interruptcleanup.h"
#include "importer/outputfolder.h"
#include "zefirano/version.h"

namespace {

constexpr int kWritten = 0;
constexpr int kFailed = 1;

constexpr const char* kUsageText =
    "Usage: zefirano-import -o DIR [-e INDEX]... [-i INDEX]... [-s FILE]... [-c FILE]\n"
    "                      [-r [-f FILE]...]\n"
    "Builds the dictionary folder DIR (files ei_<initial>.txt) from dictd dictionaries and\n"
    "plain-text ones.\n"
    "\n"
    "  -e, --english-italian INDEX  an English-Italian dictionary: its .index file, with its\n"
    "                               .dict.dz or .dict beside it\n"
    "  -i, --italian-english INDEX  an Italian-English dictionary, inverted: each English\n"
    "                               translation becomes a headword\n"
    "  -s, --supplement FILE        a plain-text dictionary in UTF-8, one entry a line:\n"
    "                               ENGLISH == italiano; altro senso (# starts a comment);\n"
    "                               its entries replace the dictd senses of their headwords\n"
    "  -c, --corrections FILE       reviewed corrections of the dictd lines whose headwords\n"
    "                               no supplement has: \"= ENGLISH\" keeps a line, \"ENGLISH ==\n"
    "                               italiano\" replaces it, \"- ENGLISH # reason\" drops it;\n"
    "                               a headword it does not name is left out\n"
    "  -r, --reverse                also write the Italian-English dictionary made of the\n"
    "                               same lines beside them (files ie_<initial>.txt)\n"
    "  -f, --frequencies FILE       counts of English words (WordNet's cntlist.rev, or lines\n"
    "                               \"word count\") that put the commoner English headwords\n"
    "                               of an Italian line first\n"
    "  -o, --output DIR             the folder to write; it takes the place of an older one\n"
    "                               in one step, once complete\n"
    "  -h, --help                   show this help\n"
    "      --version                show the version\n"
    "\n"
    "Entries with the same English part are merged into one line, in the order of the\n"
    "dictionaries given; where supplements give an English part, their senses alone make its\n"
    "line. Within a line an item given before (compared ignoring case) is left out, and so are\n"
    "the senses past 64 KiB, with a warning. With -r, each Italian item (without its bracketed\n"
    "clarifier, which stays as a hint, and its article) gets a line of the English headwords\n"
    "it translates: those whose first sense it is first, single words before phrases, the\n"
    "commoner first; at most 12. The input files are only read.\n"
    "DIR is replaced only when it is a folder holding nothing but files named ei_*.txt and\n"
    "ie_*.txt; a symbolic link DIR is followed and the folder it points at replaced.\n"
    "Imports into one folder (or folders side by side) take turns: a second one waits for\n"
    "the first to end.\n"
    "Exit status: 0 written, 1 an input could not be read or the folder written, 64 usage error.\n";

constexpr const char* kProgram = zefirano::cli::kImportProgram;

int usageError(const std::string& message) {
  return zefirano::cli::usageError(kProgram, message);
}

// Flushes standard output; a lost write is a failure with a message.
int finishOutput() {
  // closeStandardOutput returns an errno value, 0 on success; a write lost in the buffer only
  // shows up here, for example on a full disk.
  const int error = zefirano::cli::closeStandardOutput();
  if (error == 0) return kWritten;
  zefirano::cli::printError(kProgram, std::string("standard output: ") + std::strerror(error));
  return kFailed;
}

// Prints the report.
void printReport(const zefirano::import::ImportReport& report, const std::string& output) {
  // The written headwords are the sum of the per-file counts: ei_a.txt with 3 entries and ei_b.txt
  // with 5 give "8 headwords".
  std::size_t lines = 0;
  for (const auto& [name, count] : report.linesPerFile) {
    // File names are padded to 12 columns and counts right-aligned in 6, so the rows line up.
    std::printf("%-12s %6zu entries\n", name.c_str(), count);
    lines += count;
  }
  const auto& counts = report.counts;
  std::printf("%zu source entries read; %zu headwords written to %s\n", report.entriesRead, lines,
              output.c_str());
  std::size_t reverseLines = 0;
  for (const auto& file : report.reverseLinesPerFile) reverseLines += file.second;
  // The reverse total is printed only when Italian-English files were written, that is with -r.
  if (!report.reverseLinesPerFile.empty()) {
    std::printf("%zu Italian headwords written to the Italian-English files (ie_*.txt)\n",
                reverseLines);
  }
  std::printf(
      "%zu characters replaced (equals signs, line breaks, controls), %zu transliterated, "
      "%zu dropped; %zu entries skipped\n",
      counts.replaced, counts.transliterated, counts.dropped, counts.skippedEntries);
  // The review counts are printed only when the report marks a corrections run.
  if (report.corrected) {
    std::printf(
        "dictd headwords no supplement has: %zu kept, %zu corrected, %zu dropped on review, "
        "%zu left out unreviewed\n",
        counts.reviewedKept, counts.reviewedReplaced, counts.reviewedDropped, counts.unreviewed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // 0x100 lies outside the range of any option letter, so --version can never collide with a short
  // option and has none of its own.
  enum { kVersionOption = 0x100 };
  static const option kOptions[] = {{"english-italian", required_argument, nullptr, 'e'},
                                    {"italian-english", required_argument, nullptr, 'i'},
                                    {"supplement", required_argument, nullptr, 's'},
                                    {"corrections", required_argument, nullptr, 'c'},
                                    {"output", required_argument, nullptr, 'o'},
                                    {"reverse", no_argument, nullptr, 'r'},
                                    {"frequencies", required_argument, nullptr, 'f'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {"version", no_argument, nullptr, kVersionOption},
                                    {nullptr, 0, nullptr, 0}};
  zefirano::import::ImportOptions options;
  // Turns off getopt's own messages, so every bad option is reported once, through usageError, in
  // the program's format.
  opterr = 0;
  // The leading ':' makes getopt_long return ':' for an option missing its value and '?' for an
  // unknown one, so the two get different messages; without '+', options may come after other
  // words, which getopt moves to the end, where the check after the loop finds them.
  for (int c; (c = getopt_long(argc, argv, ":e:i:s:c:o:rf:h", kOptions, nullptr)) != -1;) {
    switch (c) {
      case 'e':
        // false marks an English-Italian source and true (for -i) one to invert; sources stay in
        // the order given, which is the order their senses are merged in.
        options.sources.push_back({optarg, false});
        break;
      case 'i':
        options.sources.push_back({optarg, true});
        break;
      case 's':
        options.supplements.emplace_back(optarg);
        break;
      case 'c':
        if (!options.corrections.empty()) return usageError("give -c only once");
        options.corrections = optarg;
        break;
      case 'o':
        // A repeated -o is not refused: the last folder given is the one written.
        options.output = optarg;
        break;
      case 'r':
        options.reverse = true;
        break;
      case 'f':
        options.frequencies.emplace_back(optarg);
        break;
      case 'h':
        std::fputs(kUsageText, stdout);
        // Help goes out through finishOutput, so a help text that could not be written ends with
        // status 1 and a message.
        return finishOutput();
      case kVersionOption:
        std::printf("%s %s\n", kProgram, ZEFIRANO_VERSION);
        return finishOutput();
      case ':':
        // For a missing value, optind already points past the option, so argv[optind - 1] is the
        // option word itself, as the user typed it.
        return usageError(std::string("option '") + argv[optind - 1] + "' needs a value");
      default: {
        // optopt holds the letter of an unknown short option; for an unknown long option it is 0,
        // and the whole command-line word (for example "--frobnicate") is shown instead.
        const std::string option =
            optopt != 0 ? std::string("-") + static_cast<char>(optopt) : argv[optind - 1];
        return usageError("unknown option '" + option + "'");
      }
    }
  }
  // The tool takes no operands, so any word left after the options is an error.
  if (optind != argc) return usageError(std::string("unexpected argument '") + argv[optind] + "'");
  // Checked only after the loop, so -o may come anywhere on the command line.
  if (options.output.empty()) return usageError("give the output folder with -o");
  if (options.sources.empty() && options.supplements.empty())
    return usageError("give at least one dictionary with -e, -i or -s");

  // Set up before runImport, so it is already in place when the folder starts being written.
  zefirano::import::installInterruptCleanup();
  try {
    // The lambda is called when another import holds the output folder; it only prints the waiting
    // notice, and runImport goes on once the folder is free.
    const auto report = zefirano::import::runImport(options, [&] {
      zefirano::cli::printError(kProgram,
                                options.output + ": another import is writing it; waiting");
    });
    // Warnings, such as senses cut off past 64 KiB, go to standard error before the report on
    // standard output.
    for (const std::string& warning : report.warnings)
      zefirano::cli::printError(kProgram, "warning: " + warning);
    printReport(report, options.output);
  } catch (const std::exception& error) {
    zefirano::cli::printError(kProgram, error.what());
    return kFailed;
  }
  // A successful import still fails with status 1 when the report cannot be flushed to standard
  // output.
  return finishOutput();
}
