// SPDX-License-Identifier: GPL-3.0-or-later
// zefirano-lookup: the dictionary lookup of the window, answered in a terminal.
#include <getopt.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "lookup/ioerror.h"
#include "lookup/runlookup.h"
#include "query/cleanquery.h"
#include "text/windows1252.h"

namespace {

constexpr int kFound = 0;
constexpr int kNotFound = 1;
constexpr int kIoFailure = 2;
constexpr int kUsage = 64;

constexpr const char* kUsageText =
    "Usage: zefirano-lookup [-s|--sweep] [-d|--dictionary DIR] [--] SELECTION\n"
    "Looks SELECTION up in the English-Italian dictionary, as the F2 key of the window does.\n"
    "\n"
    "  -s, --sweep            also list every entry whose English part contains the query\n"
    "                         (phrases and substrings)\n"
    "  -d, --dictionary DIR   the dictionary folder (default: 'dizionari' beside this program)\n"
    "  -h, --help             show this help\n"
    "\n"
    "SELECTION is cleaned as the window cleans a selection: trailing blanks and punctuation\n"
    "are cut off and the letters put in capitals.\n"
    "Exit status: 0 entries printed, 1 none found, 2 input/output error, 64 usage error.\n";

// Writes each result line to standard output as it comes, in UTF-8.
class PrintedLines : public zefirano::ResultLines {
 public:
  void clear() override {}
  void add(std::string_view line) override {
    ++count_;
    if (line != zefirano::kDivider) ++entries_;
    std::string text = zefirano::utf8FromWindows1252(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  int count() const override { return count_; }
  int entries() const { return entries_; }

 private:
  int count_ = 0;
  int entries_ = 0;
};

class NoProgress : public zefirano::ProgressSink {
 public:
  int position() const override { return position_; }
  void setPosition(int position) override { position_ = position; }
  void setMaximum(int) override {}

 private:
  int position_ = 0;
};

int usageError(const char* message) {
  std::fprintf(stderr, "zefirano-lookup: %s\n%s", message, kUsageText);
  return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  static const option kOptions[] = {{"sweep", no_argument, nullptr, 's'},
                                    {"dictionary", required_argument, nullptr, 'd'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  bool sweep = false;
  std::string dictionary;
  bool haveDictionary = false;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, "+sd:h", kOptions, nullptr)) != -1;) {
    switch (c) {
      case 's':
        sweep = true;
        break;
      case 'd':
        dictionary = optarg;
        haveDictionary = true;
        break;
      case 'h':
        std::fputs(kUsageText, stdout);
        return kFound;
      default:
        return usageError(optopt == 'd' ? "option --dictionary needs a folder" : "unknown option");
    }
  }
  if (argc - optind != 1) return usageError("give exactly one SELECTION");
  if (haveDictionary && dictionary.empty()) return usageError("the dictionary folder is empty");

  static char outputBuffer[1 << 16];
  std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

  const std::string query =
      zefirano::upperCaseLetters(zefirano::CleanQuery(zefirano::windows1252FromUtf8(argv[optind])));
  if (query.empty()) return kNotFound;

  PrintedLines lines;
  NoProgress progress;
  int status = kFound;
  try {
    const zefirano::DictionaryFolder folder =
        haveDictionary ? zefirano::DictionaryFolder(dictionary)
                       : zefirano::DictionaryFolder::besideProgram(zefirano::programFolder());
    zefirano::RunLookup(query, sweep, folder, lines, progress);
    status = lines.entries() > 0 ? kFound : kNotFound;
  } catch (const zefirano::IoError& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "zefirano-lookup: %s\n", error.what());
    status = kIoFailure;
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "zefirano-lookup: %s\n", error.what());
    status = kIoFailure;
  }
  if (std::fflush(stdout) != 0 && status == kFound) {
    std::perror("zefirano-lookup: standard output");
    status = kIoFailure;
  }
  return status;
}
