// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/windows1252.h"

#include <array>

namespace zefirano {
namespace {

// Unicode characters of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t unicodeFromWindows1252(unsigned char byte) {
  // The offset byte - 0x80 indexes the 32 table entries; every other byte equals its own code
  // point.
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80u];
  return byte;
}

char windows1252FromUnicode(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    // A linear search over the 32 entries; it also finds the five undefined bytes, which the table
    // holds as themselves, so every byte converted by unicodeFromWindows1252 comes back unchanged.
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  }
  // A real '?' also yields '?', so a caller that must tell the two apart compares the input with
  // U'?', as toWindows1252 does.
  return '?';
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // Two-byte form for 0x80 to 0x7FF: 0xE9 gives 0xC3 (0xC0 | 3) and then 0xA9 (0x80 | 0x29).
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string utf8FromWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) appendUtf8(out, unicodeFromWindows1252(static_cast<unsigned char>(b)));
  return out;
}

bool isUtf8(std::string_view text) {
  char32_t c = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (!nextUtf8Character(text, i, c)) return false;
  }
  return true;
}

bool nextUtf8Character(std::string_view utf8, std::size_t& i, char32_t& c) {
  // Callers must keep i below utf8.size(); both loops in this file do.
  const auto lead = static_cast<unsigned char>(utf8[i]);
  std::size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    c = lead;
    ++i;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1Fu, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0Fu, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07u, minimum = 0x10000;
  }
  // The length check comes before any continuation byte is read, so a sequence cut off at the end
  // never reads past the text; lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF leave length 0 and fail
  // here.
  bool valid = length != 0 && i + length <= utf8.size();
  for (std::size_t k = 1; valid && k < length; ++k) {
    const auto next = static_cast<unsigned char>(utf8[i + k]);
    valid = (next & 0xC0) == 0x80;
    c = (c << 6) | (next & 0x3Fu);
  }
  // Rejects overlong forms, values past 0x10FFFF and surrogates; E0 80 80 decodes to 0, which is
  // below the minimum 0x800.
  if (!valid || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += length;
  return true;
}

std::string windows1252FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  char32_t c = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    out += nextUtf8Character(utf8, i, c) ? windows1252FromUnicode(c) : '?';
  }
  return out;
}

}  // namespace zefirano
