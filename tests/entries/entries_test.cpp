// SPDX-License-Identifier: GPL-3.0-or-later
// The team's dictionary, written by hand: every line well formed and in its place, its Italian
// spelt as the Italian Hunspell dictionary spells it, its English headwords real English, and
// every word of its list covered. Words a dictionary lacks stand in an allow-list with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <hunspell/hunspell.hxx>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "format/letters.h"
#include "importer/importerror.h"
#include "importer/supplement.h"
#include "text/windows1252.h"

namespace zefirano {
namespace {

namespace fs = std::filesystem;

// One parsed line of an entry file or of the corrections file: where it stands, its English
// headword and its Italian senses.
struct Line {
  std::string file;  // A.txt
  std::size_t number = 0;
  std::string headword;
  std::vector<std::string> senses;

  // The "file:number" prefix that every problem message starts with, e.g. "A.txt:12".
  std::string place() const { return file + ":" + std::to_string(number); }
};

// The fallback is used only when the variable is unset; a variable set to an empty string yields
// an empty string.
std::string environment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : fallback;
}

// Binary mode keeps the bytes as they are. getline splits only at '\n', so a line ending in "\r\n"
// keeps its '\r'. A file that cannot be opened throws instead of reading as empty.
std::vector<std::string> readLines(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// The words of an allow-list ("word # reason"); a line without a reason is reported.
std::set<std::string> readAllowList(const fs::path& path, std::vector<std::string>& problems) {
  std::set<std::string> words;
  // A missing allow-list reads as an empty one.
  if (!fs::exists(path)) return words;
  std::size_t number = 0;
  for (const std::string& line : readLines(path)) {
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t hash = line.find(" # ");
    // When there is no " # ", substr(0, npos) takes the whole line as the word, so the word is
    // still allowed even though its line is reported.
    const std::string word = line.substr(0, hash);
    // A reason is missing when " # " is absent or only blanks follow it.
    if (hash == std::string::npos || line.find_first_not_of(' ', hash + 3) == std::string::npos) {
      problems.push_back(path.filename().string() + ":" + std::to_string(number) +
                         ": no reason given for '" + word + "'");
    }
    // A repeat is reported, but the set keeps a single copy.
    if (!words.insert(word).second) {
      problems.push_back(path.filename().string() + ":" + std::to_string(number) + ": '" + word +
                         "' listed twice");
    }
  }
  return words;
}

// A letter of Windows-1252, by the one table of the dictionary's format.
bool isLetter(char32_t c) {
  // A question mark is ruled out before the conversion, so it never counts as a letter, whatever
  // the conversion returns for it.
  return c != U'?' && zefirano::isLetter(static_cast<unsigned char>(windows1252FromUnicode(c)));
}

// The words of a text as the spelling check takes them: runs of letters. An apostrophe ends a
// word, as Hunspell's own tokenizer has it: all'estero is "all" and "estero".
std::vector<std::string> wordsOf(std::string_view utf8) {
  std::vector<std::string> words;
  std::string word;
  char32_t c = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t at = i;
    // A byte sequence that is not valid UTF-8 ends the scan; the word gathered so far is still
    // flushed after the loop.
    if (!nextUtf8Character(utf8, i, c)) break;
    if (isLetter(c)) {
      // Letters keep their original UTF-8 bytes, from the character's start at up to where
      // nextUtf8Character left i.
      word.append(utf8.substr(at, i - at));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  // A word that runs to the end of the text has no following separator to flush it.
  if (!word.empty()) words.push_back(word);
  return words;
}

// The text without the English word a label names: (pass. di feel), (p. pres. di give up),
// (pres. di judge), (ant. per show) keep their Italian words and lose the English one.
std::string withoutLabelledEnglish(std::string_view text) {
  static constexpr std::string_view kLabels[] = {"(pass. di ", "(p. pres. di ", "(pres. di ",
                                                 "(ant. per "};
  std::string out;
  std::size_t at = 0;
  // Each round finds the earliest label from at onward. For "a; (pres. di x) y" it copies "a;
  // (pres. di ", jumps to the ")" and, with no label left, appends ") y", which gives "a; (pres.
  // di ) y".
  while (at < text.size()) {
    std::size_t next = std::string_view::npos;
    std::string_view found;
    for (std::string_view label : kLabels) {
      const std::size_t place = text.find(label, at);
      // When two labels were found, the smaller position wins; npos is larger than any place, so a
      // label that is not found never wins.
      if (place < next) {
        next = place;
        found = label;
      }
    }
    if (next == std::string_view::npos) break;
    const std::size_t close = text.find(')', next + found.size());
    // A label without a closing parenthesis stops the search, and the rest of the text is kept as
    // it is.
    if (close == std::string_view::npos) break;
    out.append(text.substr(at, next - at)).append(found);
    at = close;
  }
  out.append(text.substr(at));
  return out;
}

// Only A to Z change; every other byte, including the bytes of UTF-8 letters, is left as it is.
std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Lists problems, at most a screenful, with their count.
std::string summary(const std::vector<std::string>& problems) {
  std::ostringstream text;
  text << problems.size() << " problem(s):\n";
  // At most 400 problems are listed, but the count on the first line gives all of them.
  for (std::size_t i = 0; i < problems.size() && i < 400; ++i) text << "  " << problems[i] << "\n";
  return text.str();
}

// A headword (UTF-8): capitals of Windows-1252 (CAFÉ), digits, and inside it blanks,
// apostrophes, hyphens and full stops.
bool isHeadword(const std::string& utf8) {
  if (!isUtf8(utf8)) return false;
  // Capitals are judged by the dictionary's own Windows-1252 table, after conversion. Any '?' in
  // the result rejects the headword, whichever character it came from.
  const std::string headword = windows1252FromUtf8(utf8);
  if (headword.find('?') != std::string::npos) return false;
  const auto letterOrDigit = [](char c) {
    return isCapital(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9');
  };
  // The first character must be a capital or a digit, so a leading blank or hyphen fails. Two
  // blanks in a row fail, and the last character may also be a full stop or an apostrophe.
  if (headword.empty() || !letterOrDigit(headword.front())) return false;
  if (headword.find("  ") != std::string::npos) return false;
  const char last = headword.back();
  if (!letterOrDigit(last) && last != '.' && last != '\'') return false;
  return std::all_of(headword.begin(), headword.end(), [&](char c) {
    return letterOrDigit(c) || c == ' ' || c == '\'' || c == '-' || c == '.';
  });
}

// A fixture that reads the entry folder once per suite into static members, which every test then
// shares. Each test is skipped when ZEFIRANO_ENTRIES is unset.
class EntriesTest : public ::testing::Test {
 protected:
  // The headwords of a list in this folder (the first column of each line that is no comment)
  // that have no entry, as problems; listed counts the list's headwords.
  std::vector<std::string> headwordsWithoutEntry(const std::string& list, std::size_t& listed) {
    std::set<std::string> headwords;
    for (const Line& line : lines_) headwords.insert(line.headword);
    std::vector<std::string> problems;
    for (const std::string& line : readLines(folder_ / list)) {
      if (line.empty() || line.front() == '#') continue;
      ++listed;
      // The headword is the text before the first tab, or the whole line when it has no tab.
      const std::string word = line.substr(0, line.find('\t'));
      if (headwords.count(word) == 0) problems.push_back(list + ": no entry for " + word);
    }
    return problems;
  }

  // Runs once before the suite's tests. Only the A to Z entry files fill lines_, and the
  // corrections are read last, into their own list.
  static void SetUpTestSuite() {
    folder_ = environment("ZEFIRANO_ENTRIES", "");
    lines_.clear();
    readProblems_.clear();
    if (folder_.empty()) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      // Only names made of one capital and ".txt", such as A.txt, count as entry files; the lists,
      // allow-lists and corrections in the same folder are left out.
      if (name.size() == 5 && name.substr(1) == ".txt" && name[0] >= 'A' && name[0] <= 'Z') {
        files.push_back(entry.path());
      }
    }
    // directory_iterator gives no particular order, so the files are sorted to keep lines_ and the
    // "also at" places the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
      std::size_t number = 0;
      for (const std::string& text : readLines(path)) {
        ++number;
        Line line{path.filename().string(), number, {}, {}};
        import::SupplementEntry entry;
        try {
          // A line that parseSupplementLine declines is skipped without a problem. A parse error
          // becomes a placed problem instead of stopping the setup.
          if (!import::parseSupplementLine(text, entry)) continue;
        } catch (const import::ImportError& error) {
          readProblems_.push_back(line.place() + ": " + error.what());
          continue;
        }
        line.headword = entry.english;
        line.senses = entry.italian;
        lines_.push_back(std::move(line));
      }
    }
    readCorrections();
  }

  // The reviewed corrections of FreeDict's lines: "= HEADWORD" (kept), "- HEADWORD # reason"
  // (dropped) or a line of its own that takes FreeDict's place.
  static void readCorrections() {
    corrections_.clear();
    correctionProblems_.clear();
    const fs::path path = folder_ / "freedict-corrections.txt";
    if (!fs::exists(path)) return;
    std::size_t number = 0;
    for (const std::string& text : readLines(path)) {
      ++number;
      Line line{path.filename().string(), number, {}, {}};
      if (text.empty() || text.front() == '#') continue;
      // rfind with position 0 matches only at the start, so this tests whether the line begins
      // with "= ".
      if (text.rfind("= ", 0) == 0) {
        line.headword = text.substr(2);
      } else if (text.rfind("- ", 0) == 0) {
        const std::size_t hash = text.find(" # ");
        // The reason must be text after " # "; a line that ends right at " # " is reported.
        if (hash == std::string::npos || hash + 3 >= text.size()) {
          correctionProblems_.push_back(line.place() + ": a dropped line needs its reason");
        }
        // Without " # ", hash is npos and substr takes everything after "- " as the headword.
        line.headword = text.substr(2, hash - 2);
      } else {
        import::SupplementEntry entry;
        try {
          import::parseSupplementLine(text, entry);
        } catch (const import::ImportError& error) {
          correctionProblems_.push_back(line.place() + ": " + error.what());
          continue;
        }
        line.headword = entry.english;
        line.senses = entry.italian;
      }
      corrections_.push_back(std::move(line));
    }
  }

  void SetUp() override {
    // Skips instead of failing, so a run without the entry folder still passes.
    if (folder_.empty()) GTEST_SKIP() << "ZEFIRANO_ENTRIES is not set";
  }

  // Returns null when either file is missing, so each caller can skip. ZEFIRANO_HUNSPELL replaces
  // the default folder.
  static std::unique_ptr<Hunspell> hunspell(const std::string& language) {
    const fs::path base =
        fs::path(environment("ZEFIRANO_HUNSPELL", "/usr/share/hunspell")) / language;
    const std::string aff = base.string() + ".aff";
    const std::string dic = base.string() + ".dic";
    if (!fs::exists(aff) || !fs::exists(dic)) return nullptr;
    return std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
  }

  // Static and inline, so that SetUpTestSuite fills them once for every test of the suite.
  static inline fs::path folder_;
  static inline std::vector<Line> lines_;
  static inline std::vector<std::string> readProblems_;
  static inline std::vector<Line> corrections_;
  static inline std::vector<std::string> correctionProblems_;
};

TEST_F(EntriesTest, EveryLineIsWellFormedAndInItsPlace) {
  std::vector<std::string> problems = readProblems_;
  // Without this, a wrong folder holding no entry files would pass every check with nothing
  // checked.
  ASSERT_GT(lines_.size(), 0u);
  std::map<std::string, std::string> seen;
  const Line* previous = nullptr;
  for (const Line& line : lines_) {
    if (!isHeadword(line.headword)) {
      problems.push_back(line.place() + ": headword '" + line.headword + "'");
    }
    // Compares first bytes, so a headword whose first byte is not A to Z can match no entry file.
    if (line.file[0] != line.headword[0]) {
      problems.push_back(line.place() + ": " + line.headword + " belongs in " +
                         line.headword.substr(0, 1) + ".txt");
    }
    // seen keeps the first place of each headword, and every later repeat names it.
    if (const auto [at, fresh] = seen.emplace(line.headword, line.place()); !fresh) {
      problems.push_back(line.place() + ": " + line.headword + " also at " + at->second);
    }
    // Order is checked only within a file, by plain byte comparison. An equal headword counts as
    // out of order as well as repeated.
    if (previous != nullptr && previous->file == line.file &&
        !(previous->headword < line.headword)) {
      problems.push_back(line.place() + ": " + line.headword + " out of order after " +
                         previous->headword);
    }
    // A pointer into lines_, which does not change during the loop.
    previous = &line;
    // No item twice within a line: senses split at "; ", then at ", ", ignoring case.
    std::set<std::string> items;
    for (const std::string& sense : line.senses) {
      std::size_t begin = 0;
      for (;;) {
        const std::size_t comma = sense.find(", ", begin);
        // When no ", " is left, comma is npos and substr takes the rest, so the last item needs no
        // special case. Items are compared lower-cased across all senses of the line, so "casa"
        // and "Casa" are reported as twice.
        const std::string item = sense.substr(begin, comma - begin);
        // A doubled separator or a blank at either end of a sense gives an empty or padded item.
        if (item.empty() || item.front() == ' ' || item.back() == ' ') {
          problems.push_back(line.place() + ": blanks or an empty item in '" + sense + "'");
        } else if (!items.insert(lowerAscii(item)).second) {
          problems.push_back(line.place() + ": '" + item + "' twice");
        }
        if (comma == std::string::npos) break;
        begin = comma + 2;
      }
    }
  }
  EXPECT_TRUE(problems.empty()) << summary(problems);
}

TEST_F(EntriesTest, ItalianIsSpeltAsHunspellSpellsIt) {
  // Skipped, not failed, when the Italian dictionary is not installed.
  const std::unique_ptr<Hunspell> italian = hunspell("it_IT");
  if (!italian) GTEST_SKIP() << "the Italian Hunspell dictionary (hunspell-it) is not installed";
  std::vector<std::string> problems;
  const std::set<std::string> allowed = readAllowList(folder_ / "allow-italian.txt", problems);
  std::set<std::string> checked;
  std::set<std::string> used;
  std::vector<const Line*> all;
  for (const Line& line : lines_) all.push_back(&line);
  // Corrections are checked too, so a replacement line in freedict-corrections.txt is held to the
  // same spelling.
  for (const Line& line : corrections_) all.push_back(&line);
  for (const Line* entry : all) {
    const Line& line = *entry;
    for (const std::string& sense : line.senses) {
      // Labelled English words are dropped before splitting, so "feel" in "(pass. di feel)" never
      // reaches the Italian check.
      for (const std::string& word : wordsOf(withoutLabelledEnglish(sense))) {
        if (allowed.count(word) > 0) {
          used.insert(word);
          continue;
        }
        // Each distinct word is checked and reported once, at its first place.
        if (!checked.insert(word).second) continue;
        if (!italian->spell(word)) problems.push_back(line.place() + ": " + word);
      }
    }
  }
  // The allow-list stays honest: no word Hunspell knows, none that no entry uses.
  for (const std::string& word : allowed) {
    // A word that is both unused and known is reported only as unused.
    if (used.count(word) == 0)
      problems.push_back("allow-italian.txt: '" + word + "' is unused");
    else if (italian->spell(word))
      problems.push_back("allow-italian.txt: '" + word + "' is known");
  }
  EXPECT_TRUE(problems.empty()) << summary(problems);
}

TEST_F(EntriesTest, HeadwordsAreEnglish) {
  const std::unique_ptr<Hunspell> american = hunspell("en_US");
  const std::unique_ptr<Hunspell> british = hunspell("en_GB");
  if (!american || !british) {
    GTEST_SKIP()
        << "the English Hunspell dictionaries (hunspell-en-us, hunspell-en-gb) are missing";
  }
  std::vector<std::string> problems;
  const std::set<std::string> allowed = readAllowList(folder_ / "allow-english.txt", problems);
  // WordNet's lemmas, where WordNet is installed.
  std::set<std::string> lemmas;
  // WordNet is optional; missing index files only leave fewer lemmas to accept headwords by.
  const fs::path wordnet = environment("ZEFIRANO_WORDNET", "/usr/share/wordnet");
  for (const char* part : {"noun", "verb", "adj", "adv"}) {
    const fs::path index = wordnet / (std::string("index.") + part);
    if (!fs::exists(index)) continue;
    for (const std::string& line : readLines(index)) {
      // Lines that begin with a blank are skipped; the lemma is the first field, up to the first
      // blank.
      if (!line.empty() && line.front() != ' ') lemmas.insert(line.substr(0, line.find(' ')));
    }
  }
  // A word counts as known when either dictionary accepts it in lower case, capitalised or as
  // written; "LONDON" is tried as "london", "London" and "LONDON".
  const auto known = [&](const std::string& word) {
    std::string capitalised = lowerAscii(word);
    capitalised[0] = static_cast<char>(capitalised[0] - 'a' + 'A');
    for (const std::string& form : {lowerAscii(word), capitalised, word}) {
      if (american->spell(form) || british->spell(form)) return true;
    }
    return false;
  };
  for (const Line& line : lines_) {
    if (allowed.count(line.headword) > 0) continue;
    std::string lemma = lowerAscii(line.headword);
    // Lemmas of several words use underscores, so a headword with blanks is matched in that form.
    std::replace(lemma.begin(), lemma.end(), ' ', '_');
    if (lemmas.count(lemma) > 0) continue;
    // English words keep their apostrophes (AREN'T); blanks, hyphens and full stops part them.
    std::vector<std::string> words;
    std::string word;
    // The appended blank flushes the last word.
    for (const char c : line.headword + ' ') {
      if (c == ' ' || c == '-' || c == '.') {
        if (!word.empty()) words.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    // A headword made only of separators yields no words and is reported.
    if (words.empty() || !std::all_of(words.begin(), words.end(), known)) {
      problems.push_back(line.place() + ": " + line.headword);
    }
  }
  EXPECT_TRUE(problems.empty()) << summary(problems);
}

// Each FreeDict headword the team lacks is reviewed once; a headword the team has needs none.
TEST_F(EntriesTest, CorrectionsOfFreeDictAreWellFormed) {
  std::vector<std::string> problems = correctionProblems_;
  std::set<std::string> team;
  for (const Line& line : lines_) team.insert(line.headword);
  std::map<std::string, std::string> seen;
  for (const Line& line : corrections_) {
    // Correction headwords are only checked for blanks at the ends, not held to isHeadword.
    if (line.headword.empty() || line.headword.front() == ' ' || line.headword.back() == ' ') {
      problems.push_back(line.place() + ": headword '" + line.headword + "'");
    }
    if (const auto [at, fresh] = seen.emplace(line.headword, line.place()); !fresh) {
      problems.push_back(line.place() + ": " + line.headword + " also at " + at->second);
    }
    // A correction for a headword that the team's files already have is an error.
    if (team.count(line.headword) > 0) {
      problems.push_back(line.place() + ": " + line.headword + " has the team's entry");
    }
  }
  EXPECT_TRUE(problems.empty()) << summary(problems);
}

TEST_F(EntriesTest, EveryWordOfTheListHasAnEntry) {
  std::size_t listed = 0;
  const std::vector<std::string> problems = headwordsWithoutEntry("words.txt", listed);
  // Zero listed words would mean an empty list and would prove nothing.
  EXPECT_GT(listed, 0u);
  EXPECT_TRUE(problems.empty()) << summary(problems);
}

// The headwords that must never be lost (the commonest, CAFE, LEST, ...) have entries.
TEST_F(EntriesTest, EveryMustHaveHeadwordHasAnEntry) {
  std::size_t listed = 0;
  const std::vector<std::string> problems = headwordsWithoutEntry("must-have.txt", listed);
  // A minimum count guards against a must-have list that has been cut short.
  EXPECT_GE(listed, 300u);
  EXPECT_TRUE(problems.empty()) << summary(problems);
}

TEST(LabelledEnglish, IsLeftOutOfTheItalian) {
  EXPECT_EQ(withoutLabelledEnglish("(pass. di feel) sentire, provare; feltro"),
            "(pass. di ) sentire, provare; feltro");
  EXPECT_EQ(withoutLabelledEnglish("a; (p. pres. di give up) rinunciare; (pres. di x) y"),
            "a; (p. pres. di ) rinunciare; (pres. di ) y");
  EXPECT_EQ(withoutLabelledEnglish("(ant. per show) mostrare"), "(ant. per ) mostrare");
  // Other clarifiers are Italian, and a label left open keeps its text.
  EXPECT_EQ(withoutLabelledEnglish("riva (di fiume); (pass. di"), "riva (di fiume); (pass. di");
}

// The first sense of the commonest words is the one a reader needs.
TEST_F(EntriesTest, CommonWordsLeadWithTheirMainSense) {
  struct Case {
    const char* headword;
    const char* first;
  };
  const Case cases[] = {
      {"THE", "il"},
      {"BE", "essere"},
      {"SEE", "vedere"},
      {"ALL", "tutto"},
      {"GREAT", "grande"},
      {"LITTLE", "piccolo"},
      {"STAND", "stare in piedi"},
      {"STORY", "storia"},
      {"CHANGE", "cambiamento"},
      {"FIND", "trovare"},
      {"NEW", "nuovo"},
      {"HOUSE", "casa"},
      {"ITALIAN", "italiano"},
      {"LONDON", "Londra"},
  };
  std::map<std::string, const Line*> byHeadword;
  // A headword found twice keeps its later line here; the well-formedness test reports such
  // repeats.
  for (const Line& line : lines_) byHeadword[line.headword] = &line;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headword);
    const auto found = byHeadword.find(c.headword);
    ASSERT_NE(found, byHeadword.end());
    const std::string first = found->second->senses.front();
    // Only the first item of the first sense is compared, the text before its first ", "; for
    // "stare in piedi, alzarsi" that is "stare in piedi".
    EXPECT_EQ(first.substr(0, first.find(", ")), c.first);
  }
}

}  // namespace
}  // namespace zefirano
