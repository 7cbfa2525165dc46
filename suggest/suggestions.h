// SPDX-License-Identifier: GPL-3.0-or-later
// The words a reader may have meant when a query has no entry (RECIEVE: RECEIVE).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/dictionaryfolder.h"
#include "suggest/speller.h"

namespace zefirano {

// The most suggestions given for one query.
inline constexpr std::size_t kMaxSuggestions = 5;

// The edit distance of Damerau (insertions, deletions, substitutions and swaps of neighbours,
// no substring edited twice) between a and b, or limit + 1 when it is greater than limit.
std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit);

// Returns the headwords of folder nearest to query (Windows-1252, capitals) by edit distance:
// at most count, at distance 1 for a query of up to four letters and 2 for a longer one,
// nearest first and, at the same distance, in file order. The search reads the file of the
// query's initial alone, so it costs one file's reading whatever the query.
std::vector<std::string> nearestHeadwords(std::string_view query, const DictionaryFolder& folder,
                                          std::size_t count = kMaxSuggestions);

// Returns up to kMaxSuggestions headwords that have an entry in folder and that the reader may
// have meant by query (Windows-1252, capitals, as the lookup got it): Hunspell's suggestions
// first, then, for a phrase, its words that have an entry (GIVE U: GIVE), and the nearest
// headwords by edit distance when neither gave any. Never the query itself. Throws IoError
// when a dictionary file that exists cannot be read.
std::vector<std::string> suggestHeadwords(std::string_view query, const DictionaryFolder& folder,
                                          Speller& speller);

}  // namespace zefirano
