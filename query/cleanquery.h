// SPDX-License-Identifier: GPL-3.0-or-later
// Turning a selection into the query that the lookup searches for.
#pragma once

#include <string>
#include <string_view>

namespace zefirano {

// Cleans a selection (Windows-1252 bytes) into a query: three passes of trailing-blank trim and
// trailing-punctuation strip, a last trim, then the letters a-z in capitals. Nothing is removed
// at the start or inside the text, and other letters keep their case.
std::string CleanQuery(std::string_view selection);

}  // namespace zefirano
