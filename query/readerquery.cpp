// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/readerquery.h"

#include "query/cleanquery.h"
#include "text/stringroutines.h"

namespace zefirano {

bool isReaderEdgeCharacter(unsigned char byte) {
  // Blanks, and the punctuation that CleanQuery strips at the end.
  if (byte == ' ' || isTrailingPunctuation(static_cast<char>(byte))) return true;
  switch (byte) {
    // The ends of lines.
    case '\t':
    case '\r':
    case '\n':
    // Brackets, and the marks that open Spanish and Italian sentences and quotations.
    case '[':
    case ']':
    case '{':
    case '}':
    case 0xA1:
    case 0xBF:
    // The no-break space, the ellipsis and the en and em dashes.
    case 0xA0:
    case 0x85:
    case 0x96:
    case 0x97:
    // Symbols no English headword begins or ends with: $100, *cat*, _cat_, /cat/.
    case '$':
    case '*':
    case '_':
    case '/':
    // Typographic quotes: ‘ ’ “ ” ‹ › « » and the low ones ‚ „.
    case 0x91:
    case 0x92:
    case 0x93:
    case 0x94:
    case 0x8B:
    case 0x9B:
    case 0xAB:
    case 0xBB:
    case 0x82:
    case 0x84:
      return true;
    default:
      return false;
  }
}

std::string cleanReaderQuery(std::string_view selection) {
  std::size_t begin = 0;
  std::size_t end = selection.size();
  while (begin < end && isReaderEdgeCharacter(static_cast<unsigned char>(selection[begin])))
    ++begin;
  while (end > begin && isReaderEdgeCharacter(static_cast<unsigned char>(selection[end - 1])))
    --end;
  std::string text(selection.substr(begin, end - begin));
  for (char& c : text) {
    if (static_cast<unsigned char>(c) == 0x92) c = '\'';  // the typographic apostrophe
  }
  // What is left has no blank or punctuation at its end: CleanQuery only puts a-z in capitals.
  return CleanQuery(text);
}

}  // namespace zefirano
