// SPDX-License-Identifier: GPL-3.0-or-later
// The supplement to the default dictionary, written by hand: every line well formed, sorted,
// within Windows-1252 and findable by the lookup, and every word of its list covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "query/selectionquery.h"
#include "tests/support/casename.h"
#include "text/windows1252.h"

namespace zefirano {
namespace {

// Entries are split at the first occurrence of this exact string, so "DOG = cane" has no separator
// and "A=B == uguale" keeps its stray '=' in the English part.
constexpr std::string_view kSeparator = " == ";

// Binary mode keeps every byte, carriage returns included, so a CRLF line reaches the
// control-character check instead of being hidden.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A missing variable fails the test with its name rather than reading an empty path.
std::string pathFromEnvironment(const char* name) {
  const char* path = std::getenv(name);
  if (path == nullptr) throw std::runtime_error(std::string(name) + " is not set");
  return path;
}

// Only '\n' ends a line, so a trailing "\r" stays in the line; a final '\n' adds no empty line,
// while "\n\n" yields one empty line between them.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    // Without a '\n' the rest is the last line and the loop ends.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

// The words and phrases of the word list, without its comment lines.
std::vector<std::string> wordsOf(std::string_view list) {
  std::vector<std::string> words;
  for (std::string_view line : splitLines(list)) {
    if (!line.empty() && line.front() != '#') words.emplace_back(line);
  }
  return words;
}

// Returns why a line (UTF-8) cannot be turned into Windows-1252, or an empty string.
std::string encodingProblem(std::string_view line) {
  // Decodes one character per step until the line ends; the first fault found is the only one
  // returned.
  std::size_t i = 0;
  while (i < line.size()) {
    char32_t c = 0;
    if (!nextUtf8Character(line, i, c)) return "malformed UTF-8";
    // Rejects C0 controls (tab and carriage return included), DEL and the C1 range 0x7F–0x9F.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return "a control character";
    // A '?' from the conversion means the character has no Windows-1252 byte, except for '?'
    // itself, which maps to itself.
    if (c != U'?' && windows1252FromUnicode(c) == '?') return "a character outside Windows-1252";
  }
  return "";
}

// Only ASCII a–z count, so a lower-case accented letter is not caught here.
bool hasLowerCaseAscii(std::string_view text) {
  for (char c : text) {
    if (c >= 'a' && c <= 'z') return true;
  }
  return false;
}

// Returns what is wrong with a supplement (UTF-8 text), one message a fault, each naming its
// line; `words` must all have an entry.
std::vector<std::string> problemsOf(std::string_view text, const std::vector<std::string>& words) {
  std::vector<std::string> problems;
  std::set<std::string> englishParts;
  std::string previous;
  // Turns true at the first line that is not a comment, an empty line included, so comments are
  // allowed only before every entry.
  bool inEntries = false;
  std::size_t number = 0;
  for (std::string_view line : splitLines(text)) {
    ++number;
    const auto report = [&](const std::string& what) {
      problems.push_back("line " + std::to_string(number) + ": " + what + ": " + std::string(line));
    };
    if (!line.empty() && line.front() == '#') {
      if (inEntries) report("a comment line after the first entry");
      continue;
    }
    inEntries = true;
    // A line that cannot be encoded gets only this message; the later checks would work on broken
    // bytes.
    if (const std::string problem = encodingProblem(line); !problem.empty()) {
      report(problem);
      continue;
    }
    const std::size_t separator = line.find(kSeparator);
    if (separator == std::string_view::npos) {
      report("no ' == ' separator");
      continue;
    }
    const std::string_view englishUtf8 = line.substr(0, separator);
    const std::string_view italian = line.substr(separator + kSeparator.size());
    // The separator found is the first, so a second " == " shows up as an '=' in the Italian part.
    if (englishUtf8.find('=') != std::string_view::npos ||
        italian.find('=') != std::string_view::npos) {
      report("an '=' besides the one separator");
    }
    if (italian.find_first_not_of(' ') == std::string_view::npos) report("no Italian part");
    // Compared in Windows-1252 bytes: "ÉTAT" starts with 0xC9, which sorts after 'Z' (0x5A), so
    // "ZOO" after "ÉTAT" is out of order.
    const std::string english = windows1252FromUtf8(englishUtf8);
    if (english.empty() || english.front() == ' ' || english.back() == ' ') {
      report("an empty English part, or a blank at its start or end");
    }
    if (hasLowerCaseAscii(english)) report("an English part not in capitals");
    // The English part must come back unchanged from the lookup's own query building; "ETC." does
    // not, as its stop is cut off.
    if (QueryFromSelection(english) != english) {
      report("an English part the lookup cannot find");
    }
    // A duplicate is reported instead of being checked for order, and `previous` still moves to
    // it.
    if (!englishParts.insert(english).second) {
      report("an English part given twice");
    } else if (!previous.empty() && english < previous) {
      report("out of order");
    }
    previous = english;
  }
  // Each listed word is converted the same way as the English parts before it is looked up among
  // them.
  for (const std::string& word : words) {
    if (englishParts.count(windows1252FromUtf8(word)) == 0) {
      problems.push_back("no entry for " + word);
    }
  }
  return problems;
}

struct FaultCase {
  const char* name;
  std::string text;
  // Matched as a prefix of a message, not the whole message.
  std::string problem;  // the start of a message expected
};

// gtest prints a failing case's parameter through this overload, so only its name is shown.
void PrintTo(const FaultCase& fault, std::ostream* out) {
  *out << fault.name;
}

class SupplementFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SupplementFaults, AreReported) {
  // Every case is checked against a list holding only "CAT", so a text without a CAT entry also
  // reports "no entry for CAT".
  const std::vector<std::string> problems = problemsOf(GetParam().text, {"CAT"});
  const std::string& expected = GetParam().problem;
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
    // rfind from position 0 only matches at the start: a starts-with test.
    return p.rfind(expected, 0) == 0;
  })) << ::testing::PrintToString(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SupplementFaults,
    ::testing::Values(
        FaultCase{"LowerCaseEnglish", "CAT == gatto\ndog == cane\n", "line 2: an English part not"},
        FaultCase{"BlankAtEndOfEnglish", "CAT  == gatto\n", "line 1: an empty English part"},
        FaultCase{"NoSeparator", "CAT == gatto\nDOG = cane\n", "line 2: no ' == ' separator"},
        FaultCase{"SecondSeparator", "CAT == gatto == micio\n", "line 1: an '=' besides"},
        FaultCase{"EqualsInEnglish", "A=B == uguale\nCAT == gatto\n", "line 1: an '=' besides"},
        FaultCase{"EmptyItalian", "CAT == \n", "line 1: no Italian part"},
        FaultCase{"Duplicate", "CAT == gatto\nCAT == micio\n", "line 2: an English part given"},
        FaultCase{"OutOfOrder", "DOG == cane\nCAT == gatto\n", "line 2: out of order"},
        FaultCase{"AccentedCapitalSortsAfterZ", "CAT == gatto\n\xc3\x89TAT == stato\nZOO == zoo\n",
                  "line 3: out of order"},
        FaultCase{"CharacterOutsideWindows1252", "CAT == gatto\nDOG == \xe2\x82\xac\xe2\x88\x9e\n",
                  "line 2: a character outside"},
        FaultCase{"MalformedUtf8", "CAT == gatto\nDOG == can\xe0\n", "line 2: malformed UTF-8"},
        FaultCase{"CarriageReturn", "CAT == gatto\nDOG == cane\r\n", "line 2: a control character"},
        FaultCase{"TrailingStopTheLookupCutsOff", "CAT == gatto\nETC. == eccetera\n",
                  "line 2: an English part the lookup cannot find"},
        FaultCase{"CommentAmongEntries", "CAT == gatto\n# note\n", "line 2: a comment line after"},
        FaultCase{"BlankLine", "CAT == gatto\n\n", "line 2: no ' == ' separator"},
        FaultCase{"WordNotCovered", "# cats\nDOG == cane\n", "no entry for CAT"}),
    testing::CaseName());

TEST(SupplementFaults, WellFormedTextHasNone) {
  // Sorted in byte order ("A" < "A LOT" < "CAN'T" < "CAT" < "ÉTAT"), and the Italian's curly
  // quotes and euro sign all exist in Windows-1252.
  const std::string text =
      "# comment\nA == un; uno\nA LOT == molto\nCAN'T == non potere\nCAT == gatto\n"
      "\xc3\x89TAT == stato \xe2\x80\x9c\xe2\x82\xac\xe2\x80\x9d\n";
  EXPECT_EQ(problemsOf(text, {"CAT", "CAN'T", "A LOT"}), std::vector<std::string>());
}

TEST(Supplement, IsWellFormedAndCoversItsWordList) {
  const std::string text = readFile(pathFromEnvironment("ZEFIRANO_SUPPLEMENT"));
  const std::vector<std::string> words =
      wordsOf(readFile(pathFromEnvironment("ZEFIRANO_SUPPLEMENT_WORDS")));
  // A lower bound on the list, so an empty or cut-off word file cannot pass by covering nothing.
  ASSERT_GE(words.size(), 3000u);
  const std::vector<std::string> problems = problemsOf(text, words);
  std::string shown;
  // At most the first 20 messages are printed; the count shows how many there are in all.
  for (std::size_t i = 0; i < problems.size() && i < 20; ++i) shown += problems[i] + "\n";
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first:\n" << shown;
}

}  // namespace
}  // namespace zefirano
