// SPDX-License-Identifier: GPL-3.0-or-later
// The dictionary builder's conversion of UTF-8 text into Windows-1252, the dictionary's code page.
#include <string>
#include <string_view>

#include "importer/dictionarybuilder.h"
#include "importer/fileowners.h"
#include "text/windows1252.h"

namespace zefirano::import {

std::string DictionaryBuilder::transliterate(char32_t c) {
  if (!transliterator_)
    transliterator_ = std::make_unique<Iconv>("WINDOWS-1252//TRANSLIT", "UTF-8");
  std::string utf8;
  appendUtf8(utf8, c);
  std::string result;
  if (!transliterator_->convert(utf8, result)) return {};
  // glibc writes '?' for what it cannot transliterate either.
  if (result.empty() || result == "?") return {};
  return result;
}

std::string DictionaryBuilder::toWindows1252(std::string_view utf8) {
  std::string out;
  char32_t c = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    if (!nextUtf8Character(utf8, i, c)) {
      ++counts_.dropped;  // a malformed byte
      continue;
    }
    const char byte = windows1252FromUnicode(c);
    if (byte == '?' && c != U'?') {
      const std::string written = transliterate(c);
      if (written.empty()) {
        ++counts_.dropped;
      } else {
        ++counts_.transliterated;
        for (char t : written) out += t == '=' ? '-' : t;
      }
    } else if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) {
      // Nothing may break the line format: line breaks, controls and equals signs.
      out += ' ';
      ++counts_.replaced;
    } else if (byte == '=') {
      out += '-';
      ++counts_.replaced;
    } else {
      out += byte;
    }
  }
  return out;
}

}  // namespace zefirano::import
