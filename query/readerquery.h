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
// dictionary as DON'T. Inside, a run of blanks, tabs, line ends and no-break spaces becomes one
// blank (look<line break>after: LOOK AFTER) and soft hyphens go. Letters a-z in capitals.
std::string cleanReaderQuery(std::string_view selection);

// Folds the Unicode compatibility characters of text copied from PDFs and web pages (UTF-8)
// into the letters they stand for, before the conversion to Windows-1252 would make them '?':
// the ligatures ﬀ ﬁ ﬂ ﬃ ﬄ ﬅ ﬆ, the full-width forms of ASCII and the ideographic space.
std::string foldCompatibilityCharacters(std::string_view utf8);

// True for the bytes that cleanReaderQuery removes at either end of a selection.
bool isReaderEdgeCharacter(unsigned char byte);

}  // namespace zefirano
