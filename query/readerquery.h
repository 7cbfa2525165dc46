// SPDX-License-Identifier: GPL-3.0-or-later
// The clean-up of a selection as readers make them, for the lookup with base forms.
#pragma once

#include <string>
#include <string_view>

namespace zefirano {

// Cleans a selection (Windows-1252 bytes) as CleanQuery does, and more: quotes, brackets and
// punctuation go at the start as well as at the end ("We, (see, 'cause, «word), line breaks and
// tabs at either end go like blanks, and the typographic apostrophe (0x92) becomes ' so that a
// word copied from a web page (don’t) reaches the dictionary as DON'T. Letters a-z in capitals.
std::string CleanReaderQuery(std::string_view selection);

// True for the bytes that CleanReaderQuery removes at either end of a selection.
bool isReaderEdgeCharacter(unsigned char byte);

}  // namespace zefirano
