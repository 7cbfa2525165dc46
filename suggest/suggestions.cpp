// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggest/suggestions.h"

#include <algorithm>
#include <utility>

#include "format/letters.h"
#include "lookup/runlookup.h"
#include "query/cleanquery.h"
#include "text/windows1252.h"

namespace zefirano {
namespace {

// The query as Hunspell reads a word: UTF-8, the capitals after the first letter made small
// (RECIEVE: Recieve), so that both a common word and a name are suggested.
std::string spellingOf(std::string_view query) {
  std::string text(query);
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i - 1] != ' ')
      text[i] = static_cast<char>(smallOf(static_cast<unsigned char>(text[i])));
  }
  return utf8FromWindows1252(text);
}

// Adds candidate to list unless it is there already, is empty or is the query.
void addOnce(std::vector<std::string>& list, std::string candidate, std::string_view query) {
  if (candidate.empty() || candidate == query) return;
  if (std::find(list.begin(), list.end(), candidate) == list.end())
    list.push_back(std::move(candidate));
}

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  if ((n > m ? n - m : m - n) > limit) return limit + 1;
  // Three rows of the table: the one before the last, the last and the current.
  std::vector<std::size_t> twoBack(m + 1), previous(m + 1), current(m + 1);
  for (std::size_t j = 0; j <= m; ++j) previous[j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = i;
    std::size_t rowBest = current[0];
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t best = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        best = std::min(best, twoBack[j - 2] + 1);
      current[j] = best;
      rowBest = std::min(rowBest, best);
    }
    // Every later row is at least the best of this one.
    if (rowBest > limit) return limit + 1;
    std::swap(twoBack, previous);
    std::swap(previous, current);
  }
  return std::min(previous[m], limit + 1);
}

std::vector<std::string> nearestHeadwords(std::string_view query, const DictionaryFolder& folder,
                                          std::size_t count) {
  std::vector<std::string> nearest;
  if (query.empty() || count == 0) return nearest;
  const std::size_t limit = query.size() <= 4 ? 1 : 2;
  // The best so far at each distance from 1 to limit, in file order.
  std::vector<std::vector<std::string>> byDistance(limit + 1);
  forEachHeadword(folder, static_cast<unsigned char>(query[0]), [&](std::string_view english) {
    if (english.empty() || english == query) return false;
    const std::size_t distance = editDistance(query, english, limit);
    if (distance == 0 || distance > limit) return false;
    std::vector<std::string>& found = byDistance[distance];
    if (found.size() < count && std::find(found.begin(), found.end(), english) == found.end()) {
      found.emplace_back(english);
    }
    // Nothing can come nearer than count headwords at distance 1.
    return byDistance[1].size() >= count;
  });
  for (std::vector<std::string>& found : byDistance) {
    for (std::string& headword : found) {
      if (nearest.size() < count) nearest.push_back(std::move(headword));
    }
  }
  return nearest;
}

std::vector<std::string> suggestHeadwords(std::string_view query, const DictionaryFolder& folder,
                                          Speller& speller) {
  std::vector<std::string> candidates;
  if (query.empty()) return candidates;
  for (const std::string& suggestion : speller.suggest(spellingOf(query))) {
    addOnce(candidates, upperCaseLetters(windows1252FromUtf8(suggestion)), query);
  }
  // A phrase, or a fragment caught by a sloppy drag: its words, longest first.
  if (query.find(' ') != std::string_view::npos) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start < query.size();) {
      std::size_t blank = query.find(' ', start);
      if (blank == std::string_view::npos) blank = query.size();
      if (blank > start) words.emplace_back(query.substr(start, blank - start));
      start = blank + 1;
    }
    std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
      return a.size() > b.size();
    });
    for (std::string& word : words) addOnce(candidates, std::move(word), query);
  }
  std::vector<std::string> suggestions;
  if (!candidates.empty()) {
    const std::vector<bool> have = haveEntries(candidates, folder);
    for (std::size_t i = 0; i < candidates.size() && suggestions.size() < kMaxSuggestions; ++i) {
      if (have[i]) suggestions.push_back(std::move(candidates[i]));
    }
  }
  if (suggestions.empty()) suggestions = nearestHeadwords(query, folder, kMaxSuggestions);
  return suggestions;
}

}  // namespace zefirano
