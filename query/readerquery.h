// SPDX-License-Identifier: GPL-3.0-or-later
// The clean-up of a selection as readers make them, for the lookup with base forms.
#pragma once

#include <string>
#include <string_view>

namespace zefirano {

// Cleans a selection (Windows-1252 bytes) as CleanQuery does, and more: one set of edge
// characters goes at both ends: quotes, brackets and punctuation ("We, (see, 'cause, «word),
// the ellipsis and the dashes (houses…, —cat), the symbols no English headword begins or ends
// with ($100, *cat*, _cat_, /cat/); line breaks, tabs and no-break spaces go like blanks, and the
// typographic apostrophe (0x92) becomes ' so that a word copied from a web page (don’t) reaches the
// dictionary as DON'T. Letters a-z in capitals.
std::string cleanReaderQuery(std::string_view selection);

// True for the bytes that cleanReaderQuery removes at either end of a selection.
bool isReaderEdgeCharacter(unsigned char byte);

}  // namespace zefirano
