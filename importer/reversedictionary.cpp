// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/reversedictionary.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <tuple>

#include "format/entryformat.h"
#include "format/letters.h"
#include "importer/importerror.h"
#include "importer/outputfile.h"
#include "query/selectionquery.h"
#include "text/windows1252.h"

namespace zefirano::import {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kPastLabel = "pass. di ";

// Returns an empty view when the text is all blanks; otherwise the span from the first to the last
// non-blank.
std::string_view trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

// Splits text at separator wherever no bracket is open.
std::vector<std::string_view> splitOutsideBrackets(std::string_view text,
                                                   std::string_view separator) {
  // A ')' without a matching '(' never takes depth below zero. For example, "a (b; c); d" split at
  // "; " gives "a (b; c)" and "d".
  std::vector<std::string_view> parts;
  int depth = 0;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && depth > 0) --depth;
    if (depth == 0 && text.compare(i, separator.size(), separator) == 0) {
      parts.push_back(text.substr(begin, i - begin));
      begin = i + separator.size();
      // Set so that the loop's ++i resumes right after the separator.
      i = begin - 1;
    }
  }
  parts.push_back(text.substr(begin));
  return parts;
}

// True for a bracket that holds nothing but an article, as "(la)" before a noun.
bool isArticle(std::string_view word) {
  static constexpr std::string_view kArticles[] = {"il", "lo", "la", "i", "gli", "le", "l'"};
  const std::string lower = [&] {
    std::string text(word);
    // Lowered byte by byte with smallOf, so "(La)" counts as an article too.
    for (char& c : text) c = static_cast<char>(smallOf(static_cast<unsigned char>(c)));
    return text;
  }();
  return std::find(std::begin(kArticles), std::end(kArticles), lower) != std::end(kArticles);
}

// Takes the article off an item of one word: "l'anno", "la casa", "un'ora", "uno zio".
std::string_view withoutArticle(std::string_view item) {
  static constexpr std::string_view kElided[] = {"l'", "L'", "un'", "Un'"};
  for (std::string_view article : kElided) {
    // An elided article is taken only from a single-word item longer than the article: "l'anno"
    // gives "anno", while a bare "l'" stays.
    if (item.size() > article.size() && item.starts_with(article) &&
        item.find(' ') == std::string_view::npos)
      return item.substr(article.size());
  }
  const std::size_t blank = item.find(' ');
  // A separate article is taken off only when the item has exactly two words: "la casa" gives
  // "casa", but "la casa bianca" stays whole.
  if (blank == std::string_view::npos || item.find(' ', blank + 1) != std::string_view::npos)
    return item;
  const std::string_view first = item.substr(0, blank);
  static constexpr std::string_view kArticles[] = {"il", "lo", "la",  "i",  "gli",
                                                   "le", "un", "uno", "una"};
  for (std::string_view article : kArticles) {
    if (first == article) return item.substr(blank + 1);
  }
  return item;
}

}  // namespace

void EnglishFrequencies::add(std::string_view word, std::uint64_t count) {
  std::string text(word);
  // The word is turned into Windows-1252 and then into query form, so its key matches how
  // headwords are looked up. Counts under one key add up, and a word whose key is empty is
  // dropped.
  std::replace(text.begin(), text.end(), '_', ' ');
  const std::string key = queryFromSelection(windows1252FromUtf8(text));
  if (!key.empty()) counts_[key] += count;
}

void EnglishFrequencies::read(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw systemError(path, errno);
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view text = trimmed(line);
    // For "be%2:42:03:: 1 10742" the last field gives 10742, and the first field, cut at '%',
    // gives "be".
    const std::size_t lastBlank = text.find_last_of(kBlanks);
    if (lastBlank == std::string_view::npos) continue;
    const std::string_view number = text.substr(lastBlank + 1);
    std::uint64_t count = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
    // A number that overflows or has trailing characters makes the line skipped.
    if (error != std::errc() || end != number.data() + number.size()) continue;
    std::string_view word = text.substr(0, text.find_first_of(kBlanks));
    word = word.substr(0, word.find('%'));
    add(word, count);
  }
  // Only bad() counts as a read error; reaching the end of the file ends the loop normally.
  if (in.bad()) throw systemError(path, errno);
}

std::uint64_t EnglishFrequencies::count(std::string_view headword) const {
  const auto found = counts_.find(std::string(headword));
  return found == counts_.end() ? 0 : found->second;
}

std::vector<ReverseItem> reverseItems(std::string_view english, std::string_view italian) {
  std::vector<ReverseItem> items;
  const std::vector<std::string_view> senses = splitOutsideBrackets(italian, "; ");
  // place counts every sense from 0, including ones skipped later, so the numbering follows the
  // line as written.
  for (std::size_t place = 0; place < senses.size(); ++place) {
    std::string_view sense = trimmed(senses[place]);
    std::string target(english);
    bool pastForm = false;
    // "(pass. di eat) mangiare": the sense translates the verb, not its past form.
    if (sense.starts_with("(") && sense.substr(1).starts_with(kPastLabel)) {
      const std::size_t close = sense.find(')');
      if (close != std::string_view::npos) {
        target = queryFromSelection(
            trimmed(sense.substr(1 + kPastLabel.size(), close - 1 - kPastLabel.size())));
        sense = trimmed(sense.substr(close + 1));
        pastForm = true;
      }
    }
    // A label naming nothing gives an empty target, and that sense is skipped.
    if (target.empty()) continue;
    for (std::string_view part : splitOutsideBrackets(sense, ", ")) {
      std::string words;
      std::string hint;
      int depth = 0;
      std::size_t open = 0;
      // Each top-level bracket goes whole into the hint, unless it holds only an article. The text
      // outside brackets goes into words, with leading blanks and runs of blanks collapsed. For
      // example, "riva (di fiume)" gives the words "riva " and the hint "(di fiume)".
      for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '(') {
          if (depth++ == 0) open = i;
        } else if (c == ')' && depth > 0) {
          if (--depth == 0) {
            const std::string_view bracket = part.substr(open, i + 1 - open);
            if (!isArticle(trimmed(bracket.substr(1, bracket.size() - 2)))) {
              if (!hint.empty()) hint += ' ';
              hint += bracket;
            }
          }
        } else if (depth == 0) {
          if (c == ' ' && (words.empty() || words.back() == ' ')) continue;
          words += c;
        }
      }
      const std::string key = queryFromSelection(withoutArticle(trimmed(words)));
      // A key is dropped when it is empty, starts with a blank, has an initial with no file of its
      // own, or holds no letter.
      if (key.empty() || key[0] == ' ' || !isFileNameInitial(static_cast<unsigned char>(key[0])) ||
          std::none_of(key.begin(), key.end(),
                       [](char c) { return isLetter(static_cast<unsigned char>(c)); }))
        continue;
      items.push_back({key, target, hint, place, pastForm});
    }
  }
  return items;
}

bool ReverseDictionary::better(const Target& a, const Target& b) {
  // Tuples compare left to right, and false sorts before true. So a first sense wins, and a single
  // word beats a phrase. The frequencies are swapped, so a higher count wins: with counts 50 for a
  // and 10 for b and all else equal, a is better. Then the lower sense wins, then the earlier
  // arrival.
  return std::make_tuple(!a.firstSense, a.phrase, b.frequency, a.sense, a.order) <
         std::make_tuple(!b.firstSense, b.phrase, a.frequency, b.sense, b.order);
}

void ReverseDictionary::addLine(std::string_view english, std::string_view italian) {
  for (ReverseItem& item : reverseItems(english, italian)) {
    Target target;
    target.frequency = frequencies_ != nullptr ? frequencies_->count(item.english) : 0;
    target.phrase = item.english.find(' ') != std::string::npos;
    target.firstSense = item.sense == 0 && !item.pastForm;
    // A past-form item ranks one sense later than its place, after a headword's own sense at the
    // same place.
    target.sense = static_cast<std::uint32_t>(item.pastForm ? item.sense + 1 : item.sense);
    target.order = order_++;
    target.english = std::move(item.english);
    target.hint = std::move(item.hint);
    std::vector<Target>& targets = items_[item.italian];
    // An Italian item keeps one target per English headword; a repeat replaces it only when it
    // ranks better.
    const auto same = std::find_if(targets.begin(), targets.end(),
                                   [&](const Target& t) { return t.english == target.english; });
    if (same == targets.end()) {
      targets.push_back(std::move(target));
    } else if (better(target, *same)) {
      *same = std::move(target);
    }
  }
}

std::vector<std::pair<std::string, std::string>> ReverseDictionary::lines() const {
  std::vector<std::pair<std::string, std::string>> result;
  result.reserve(items_.size());
  std::vector<const Target*> ordered;
  for (const auto& [italian, targets] : items_) {
    ordered.clear();
    for (const Target& target : targets) ordered.push_back(&target);
    std::sort(ordered.begin(), ordered.end(),
              [](const Target* a, const Target* b) { return better(*a, *b); });
    // The list is cut after sorting, so the kMaxReverseHeadwords best targets are kept.
    if (ordered.size() > kMaxReverseHeadwords) ordered.resize(kMaxReverseHeadwords);
    std::string english;
    for (const Target* target : ordered) {
      if (!english.empty()) english += "; ";
      english += target->english;
      if (!target->hint.empty()) english.append(" ").append(target->hint);
    }
    result.emplace_back(italian, std::move(english));
  }
  // items_ is unordered, so the lines are sorted here. write relies on this order, because it
  // groups lines by their first byte.
  std::sort(result.begin(), result.end());
  return result;
}

std::map<std::string, std::size_t> ReverseDictionary::write(int folderFd,
                                                            const std::string& folderName) const {
  std::map<std::string, std::size_t> perFile;
  const auto finish = [&](OutputFile& file, const std::string& name) {
    // The file is closed and synced before its count is recorded; a failure throws out of write.
    file.close();
    perFile[name] = file.lines;
  };
  const std::vector<std::pair<std::string, std::string>> all = lines();
  std::string line;
  for (auto at = all.begin(); at != all.end();) {
    // reverseItems drops empty keys, so first[0] exists. Because the lines are sorted, each
    // initial forms one unbroken run, which becomes one file.
    const char initial = at->first[0];
    const std::string name = reverseDictionaryFileName(static_cast<unsigned char>(initial));
    OutputFile file(folderFd, name, folderName + "/" + name);
    for (; at != all.end() && at->first[0] == initial; ++at) {
      line = joinEntry(at->first, at->second);
      line += "\r\n";
      file.append(line);
      ++file.lines;
    }
    finish(file, name);
  }
  // An initial of the sweep with no items still gets an empty file; initials that already have a
  // file are skipped.
  for (unsigned char initial : kSweepInitials) {
    const std::string name = reverseDictionaryFileName(initial);
    if (perFile.count(name) != 0) continue;
    OutputFile file(folderFd, name, folderName + "/" + name);
    finish(file, name);
  }
  return perFile;
}

}  // namespace zefirano::import
