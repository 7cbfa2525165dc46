// SPDX-License-Identifier: GPL-3.0-or-later
// The base forms of an inflected English word or phrase (HOUSES: HOUSE, WENT: GO).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zefirano {

// Returns the candidate base forms of query (Windows-1252, letters in capitals), in the order in
// which they are to be tried, without duplicates and without the query itself. The candidates
// are guesses: only those the dictionary holds are real words.
std::vector<std::string> BaseFormCandidates(std::string_view query);

}  // namespace zefirano
