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

// Puts every letter that has a capital in Windows-1252 into capitals: a-z, the accented letters
// 0xE0-0xFE (not the division sign 0xF7), and s caron, oe, z caron and y diaeresis. This is
// what the upper-case query box does to the query it is given.
std::string upperCaseLetters(std::string_view text);

}  // namespace zefirano
