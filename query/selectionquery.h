// SPDX-License-Identifier: GPL-3.0-or-later
// The one way from a selection to the query the lookup searches for.
#pragma once

#include <string>
#include <string_view>

namespace zefirano {

// Returns the query for a selection (Windows-1252 bytes), as the window's query box holds it:
// cleaned by CleanQuery, or with baseForms by cleanReaderQuery (quotes and punctuation go at
// the start too), then every letter that has a capital put in capitals (upperCaseLetters). The
// window, zefirano-lookup and the importer's English parts all go through it.
std::string queryFromSelection(std::string_view selection, bool baseForms = false);

}  // namespace zefirano
