// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/cleanquery.h"

#include "text/stringroutines.h"

namespace zefirano {

std::string CleanQuery(std::string_view selection) {
  // Exactly three passes: a tail of more runs than that keeps its earlier runs on purpose.
  std::string_view s = selection;
  for (int pass = 0; pass < 3; ++pass) s = StripTrailingPunctuation(TrimTrailingBlanks(s));
  s = TrimTrailingBlanks(s);
  std::string query(s);
  for (char& c : query) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  }
  return query;
}

std::string upperCaseLetters(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)) {
      c = static_cast<char>(byte - 0x20);
    } else if (byte == 0x9A || byte == 0x9C || byte == 0x9E) {  // š œ ž
      c = static_cast<char>(byte - 0x10);
    } else if (byte == 0xFF) {  // ÿ
      c = static_cast<char>(0x9F);
    }
  }
  return upper;
}

}  // namespace zefirano
