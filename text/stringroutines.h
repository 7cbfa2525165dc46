// SPDX-License-Identifier: GPL-3.0-or-later
// String routines of the program. All texts are Windows-1252 bytes, compared byte for byte.
#pragma once

#include <string_view>

namespace zefirano {

// The blank: the space character alone (tab, CR, LF and the no-break space are not blanks).
inline constexpr char kBlank = ' ';

// Returns true for the 13 characters that StripTrailingPunctuation removes.
bool isTrailingPunctuation(char c);

// Returns s without the whole run of blanks at its end.
std::string_view TrimTrailingBlanks(std::string_view s);

// Returns s without the characters of characters at either end.
std::string_view trim(std::string_view s, std::string_view characters);

// Returns s without the whole run of punctuation characters at its end; a blank stops the run.
std::string_view StripTrailingPunctuation(std::string_view s);

// Returns the part of line before the first occurrence of separator, or the whole line when
// the separator does not occur (or either text is empty).
std::string_view TextBefore(std::string_view line, std::string_view separator);

// Returns everything after the first occurrence of separator, or an empty text when the
// separator does not occur (or either text is empty).
std::string_view TextAfter(std::string_view line, std::string_view separator);

// Counts the positions in text at which part begins; overlapping occurrences count separately,
// and an empty part occurs at every position of the text.
int CountOccurrences(std::string_view text, std::string_view part);

}  // namespace zefirano
