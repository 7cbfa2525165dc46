// SPDX-License-Identifier: GPL-3.0-or-later
// zefirano-lookup: the dictionary lookup of the window, answered in a terminal.
#include <getopt.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/commandline.h"
#include "base/programfolder.h"
#include "format/letters.h"
#include "forms/baseforms.h"
#include "forms/italianforms.h"
#include "lookup/ioerror.h"
#include "lookup/runlookup.h"
#include "notebook/personalentries.h"
#include "notebook/storefile.h"
#include "query/readerquery.h"
#include "query/selectionquery.h"
#include "suggest/suggestions.h"
#include "text/windows1252.h"
#include "zefirano/version.h"

namespace {

constexpr int kFound = 0;
constexpr int kNotFound = 1;
constexpr int kIoFailure = 2;

constexpr const char* kProgram = zefirano::cli::kLookupProgram;

constexpr const char* kUsageText =
    "Usage: zefirano-lookup [OPTION]... [--] SELECTION\n"
    "Looks SELECTION up in the English-Italian dictionary, as the F2 key of the window does.\n"
    "\n"
    "  -r, --reverse          look SELECTION up in the Italian-English dictionary beside it\n"
    "                         (SCADENZA, BOLLETTA); with -b, an elided article or preposition\n"
    "                         is opened (DELL'ACQUA: ACQUA) and Italian base forms follow\n"
    "                         (CASE: CASA, VADO: ANDARE); --suggest suggests Italian words\n"
    "  -s, --sweep            also list every entry whose English part contains the query\n"
    "                         (phrases and substrings)\n"
    "  -b, --base-form        the reader's lookup: after the word's own entry, the entries of\n"
    "                         its irregular base forms (SAW: SEE) and of a common base that\n"
    "                         the rules make (JUDGES: JUDGE); when the word has no entry,\n"
    "                         those of its base forms (HOUSES: HOUSE, WENT: GO, CAFÉ: CAFE);\n"
    "                         quotes, punctuation, dashes, the ellipsis and $ * _ / are also\n"
    "                         cut off at the start of SELECTION\n"
    "      --context SENTENCE with -b: SELECTION stands in SENTENCE (its first occurrence as\n"
    "                         a word); the entries of the phrases it stands in there come\n"
    "                         first (turns, \"turns the heating off\": TURN OFF)\n"
    "      --suggest          when nothing is found, print on standard error the headwords\n"
    "                         that may have been meant (RECIEVE: RECEIVE)\n"
    "  -d, --dictionary DIR   the dictionary folder (default: 'dizionari' beside this program)\n"
    "  -p, --personal         read one's own entries ($XDG_DATA_HOME/zefirano/voci.txt) before\n"
    "                         the default dictionary: a line there takes the place of the\n"
    "                         dictionary's line for its headword (not with --dictionary)\n"
    "  -h, --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "\n"
    "SELECTION is cleaned as the window cleans a selection: trailing blanks and punctuation\n"
    "are cut off and the letters put in capitals.\n"
    "Exit status: 0 entries printed, 1 none found, 2 input/output error, 64 usage error.\n";

// Writes each result line to standard output as it comes, in UTF-8, and remembers the first
// write error.
class PrintedLines : public zefirano::ResultLines {
 public:
  void clear() override {}
  void add(std::string_view line) override {
    ++count_;
    if (line != zefirano::kDivider) ++entries_;
    // Converted piece by piece: a line of many megabytes is not held twice more.
    constexpr std::size_t kPiece = 64 * 1024;
    for (std::size_t at = 0; at < line.size(); at += kPiece) {
      write(zefirano::utf8FromWindows1252(line.substr(at, kPiece)));
    }
    write("\n");
  }
  int count() const override { return count_; }
  int entries() const { return entries_; }

  // Flushes standard output; returns the errno of the first write that failed, or 0.
  int finish() {
    // A line longer than the buffer is written past it: its failure is in the stream's state.
    errno = 0;
    const int closeError = zefirano::cli::closeStandardOutput();
    if (closeError != 0 && writeError_ == 0) writeError_ = closeError;
    return writeError_;
  }

 private:
  void write(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && writeError_ == 0) {
      writeError_ = errno != 0 ? errno : EIO;
    }
  }

  int count_ = 0;
  int entries_ = 0;
  int writeError_ = 0;
};

class NoProgress : public zefirano::ProgressSink {
 public:
  int position() const override { return position_; }
  void setPosition(int position) override { position_ = position; }
  void setMaximum(int) override {}

 private:
  int position_ = 0;
};

int usageError(const std::string& message) {
  return zefirano::cli::usageError(kProgram, message);
}

// The text of an error on standard error: the file that failed, when there is one, and why.
std::string describe(const std::exception& error) {
  const auto* ioError = dynamic_cast<const zefirano::IoError*>(&error);
  if (ioError != nullptr && !ioError->path().empty()) {
    return ioError->path() + ": " + ioError->reason();
  }
  return error.what();
}

// True when nothing is at path, or something that is no folder: a stat failing for another
// reason (access denied) is left for the lookup to report with its own message.
bool lacksFolder(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
  return errno == ENOENT || errno == ENOTDIR;
}

// The option a word of the command line names: a long option without its value, or the last
// letter of a cluster of short ones (-sx).
std::string optionName(const std::string& word) {
  if (word.starts_with("--")) return word.substr(0, word.find('='));
  return std::string("-") + word.back();
}

struct Arguments {
  bool reverse = false;
  bool sweep = false;
  bool baseForms = false;
  bool suggest = false;
  bool personal = false;
  bool haveDictionary = false;
  bool haveContext = false;
  std::string dictionary;
  std::string context;
  std::string selection;
};

// Reads the command line into arguments; returns -1 to go on, or the exit status.
int parseArguments(int argc, char** argv, Arguments& arguments) {
  static const option kOptions[] = {{"sweep", no_argument, nullptr, 's'},
                                    {"reverse", no_argument, nullptr, 'r'},
                                    {"base-form", no_argument, nullptr, 'b'},
                                    {"suggest", no_argument, nullptr, 'S'},
                                    {"dictionary", required_argument, nullptr, 'd'},
                                    {"personal", no_argument, nullptr, 'p'},
                                    // With -b alone: the sentence SELECTION stands in.
                                    {"context", required_argument, nullptr, 'C'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {"version", no_argument, nullptr, 'V'},
                                    {nullptr, 0, nullptr, 0}};
  opterr = 0;
  // '+': options end at the first SELECTION; ':': a missing value is told from an unknown option.
  for (int c; (c = getopt_long(argc, argv, "+:srbd:ph", kOptions, nullptr)) != -1;) {
    switch (c) {
      case 's':
        arguments.sweep = true;
        break;
      case 'r':
        arguments.reverse = true;
        break;
      case 'b':
        arguments.baseForms = true;
        break;
      case 'S':
        arguments.suggest = true;
        break;
      case 'p':
        arguments.personal = true;
        break;
      case 'd':
        arguments.dictionary = optarg;
        arguments.haveDictionary = true;
        break;
      case 'C':
        arguments.context = optarg;
        arguments.haveContext = true;
        break;
      case 'h':
        std::fputs(kUsageText, stdout);
        return kFound;
      case 'V':
        std::printf("%s %s\n", kProgram, ZEFIRANO_VERSION);
        return kFound;
      case ':':
        return usageError("option '" + optionName(argv[optind - 1]) + "' needs " +
                          (optopt == 'C' ? "a sentence" : "a folder"));
      default: {
        const std::string word = argv[optind - 1];
        // A known long option given a value it does not take, as --sweep=yes.
        if (word.starts_with("--") && word.find('=') != std::string::npos) {
          for (const option* known = kOptions; known->name != nullptr; ++known) {
            if (known->val == optopt &&
                std::string_view(known->name).starts_with(optionName(word).substr(2))) {
              return usageError("option '--" + std::string(known->name) + "' takes no value");
            }
          }
        }
        return usageError(
            "unknown option '" +
            (optopt != 0 ? std::string("-") + static_cast<char>(optopt) : optionName(word)) + "'");
      }
    }
  }
  if (argc - optind != 1) return usageError("give exactly one SELECTION");
  if (arguments.haveDictionary && arguments.dictionary.empty()) {
    return usageError("the dictionary folder is empty");
  }
  if (arguments.haveContext && !arguments.baseForms) {
    return usageError("option '--context' needs '-b'");
  }
  // One's own entries amend the default dictionary; another folder is read as it stands.
  if (arguments.haveDictionary && arguments.personal) {
    return usageError("give --personal or --dictionary, not both");
  }
  arguments.selection = argv[optind];
  return -1;
}

bool isWordByte(unsigned char byte) {
  return zefirano::isLetter(byte) || (byte >= '0' && byte <= '9');
}

// Where selection stands in sentence (both Windows-1252): its first occurrence with no letter or
// digit just before or after it, or else its first occurrence; npos when it is not there.
std::size_t findSelection(std::string_view sentence, std::string_view selection) {
  if (selection.empty()) return std::string_view::npos;
  const auto wordByteAt = [sentence](std::size_t i) {
    return i < sentence.size() && isWordByte(static_cast<unsigned char>(sentence[i]));
  };
  for (std::size_t at = sentence.find(selection); at != std::string_view::npos;
       at = sentence.find(selection, at + 1)) {
    const bool cutBefore =
        isWordByte(static_cast<unsigned char>(selection.front())) && at > 0 && wordByteAt(at - 1);
    const bool cutAfter = isWordByte(static_cast<unsigned char>(selection.back())) &&
                          wordByteAt(at + selection.size());
    if (!cutBefore && !cutAfter) return at;
  }
  return sentence.find(selection);
}

// Tells on standard error that query has no entry, and the headwords that may have been meant.
void printSuggestions(const std::string& query, const zefirano::DictionaryFolder& folder) {
  zefirano::Speller speller(folder.isReverse() ? zefirano::italianSpellingDictionaries()
                                               : zefirano::englishSpellingDictionaries());
  const std::vector<std::string> suggestions = zefirano::suggestHeadwords(query, folder, speller);
  std::string message = "no entry for '" + zefirano::utf8FromWindows1252(query) + "'";
  if (suggestions.empty()) {
    message += "; no suggestions";
  } else {
    message += "; suggestions:";
    for (const std::string& suggestion : suggestions) {
      message += ' ';
      message += zefirano::utf8FromWindows1252(suggestion);
      if (&suggestion != &suggestions.back()) message += ',';
    }
  }
  std::fflush(stdout);
  zefirano::cli::printError(kProgram, message);
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (const int status = parseArguments(argc, argv, arguments); status >= 0) {
    // --help and --version write to standard output: a lost text is a failure too.
    if (const int error = status == kFound ? zefirano::cli::closeStandardOutput() : 0) {
      zefirano::cli::printError(kProgram, std::string("write error: ") + std::strerror(error));
      return kIoFailure;
    }
    return status;
  }

  static char outputBuffer[1 << 16];
  std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

  // With -b, ligatures and full-width letters are folded first, as the window's reader does.
  const std::string selection = zefirano::windows1252FromUtf8(
      arguments.baseForms ? zefirano::foldCompatibilityCharacters(arguments.selection)
                          : arguments.selection);
  zefirano::LookupContext context;
  if (arguments.haveContext) {
    context.text = zefirano::windows1252FromUtf8(arguments.context);
    context.offset = findSelection(context.text, selection);
    if (context.offset == std::string::npos) {
      return usageError("SELECTION does not stand in the sentence of '--context'");
    }
    context.length = selection.size();
  }
  const std::string query = zefirano::queryFromSelection(selection, arguments.baseForms);
  if (query.empty()) return kNotFound;

  PrintedLines lines;
  NoProgress progress;
  int status = kFound;
  try {
    const zefirano::DictionaryFolder english =
        arguments.haveDictionary
            ? zefirano::DictionaryFolder(arguments.dictionary)
            : zefirano::DictionaryFolder::besideProgram(zefirano::programFolder());
    const zefirano::DictionaryFolder folder = arguments.reverse ? english.reverse() : english;
    if (lacksFolder(folder.path())) {
      zefirano::cli::printError(kProgram, folder.path() + ": no dictionary folder");
      return kIoFailure;
    }
    zefirano::LookupOptions options = !arguments.reverse
                                          ? zefirano::readerLookupOptions(arguments.baseForms)
                                      : arguments.baseForms ? zefirano::italianLookupOptions()
                                                            : zefirano::LookupOptions();
    if (!arguments.reverse) options.context = std::move(context);
    zefirano::PersonalEntries personal(zefirano::notebookFolder());
    if (arguments.personal) {
      // A file that cannot be read is told, and the dictionary answers alone; the good lines of
      // a damaged one are used.
      if (const zefirano::StoreError error = personal.load()) {
        zefirano::cli::printError(kProgram, error.describe());
      }
    }
    zefirano::PersonalResultLines withPersonal(lines, personal, query);
    // One's own entries are English-Italian: the reverse lookup reads the dictionary alone.
    const bool usePersonal = arguments.personal && !arguments.reverse;
    zefirano::RunLookup(query, arguments.sweep, folder,
                        usePersonal ? static_cast<zefirano::ResultLines&>(withPersonal)
                                    : static_cast<zefirano::ResultLines&>(lines),
                        progress, options);
    status = lines.entries() > 0 ? kFound : kNotFound;
    if (status == kNotFound && arguments.suggest) printSuggestions(query, folder);
  } catch (const std::exception& error) {
    // What was printed before the error stays, and comes before the message.
    std::fflush(stdout);
    zefirano::cli::printError(kProgram, describe(error));
    status = kIoFailure;
  }
  if (const int writeError = lines.finish(); writeError != 0) {
    zefirano::cli::printError(kProgram, std::string("write error: ") + std::strerror(writeError));
    status = kIoFailure;
  }
  return status;
}
