// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between Windows-1252 bytes and Unicode text in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace zefirano {

// Returns the Unicode character of a Windows-1252 byte. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value,
// so that no byte is ever lost.
char32_t unicodeFromWindows1252(unsigned char byte);

// Returns the Windows-1252 byte of a Unicode character, or '?' when the code page cannot hold it.
char windows1252FromUnicode(char32_t c);

// Converts Windows-1252 bytes to UTF-8; lossless.
std::string utf8FromWindows1252(std::string_view bytes);

// Converts UTF-8 to Windows-1252. A character the code page cannot hold, and each byte of a
// malformed UTF-8 sequence, becomes '?'.
std::string windows1252FromUtf8(std::string_view utf8);

// Decodes the UTF-8 character at utf8[i] into c and moves i past it. Returns false for a
// malformed or cut-short sequence, moving i past its first byte only.
bool nextUtf8Character(std::string_view utf8, std::size_t& i, char32_t& c);

// Appends the UTF-8 form of one Unicode character.
void appendUtf8(std::string& out, char32_t c);

// True when text is well-formed UTF-8 throughout.
bool isUtf8(std::string_view text);

}  // namespace zefirano
