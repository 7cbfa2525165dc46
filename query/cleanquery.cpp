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

}  // namespace zefirano
