// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/readerquery.h"

#include "query/cleanquery.h"
#include "text/stringroutines.h"
#include "text/windows1252.h"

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
  // Inside, text copied from a page or a mail: a run of blanks, tabs, line ends and no-break
  // spaces is one blank (a phrase broken across lines), and soft hyphens go.
  std::string text;
  text.reserve(end - begin);
  bool blank = false;
  for (char c : selection.substr(begin, end - begin)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == 0xA0) {
      blank = true;
      continue;
    }
    if (byte == 0xAD) continue;
    if (blank) text += ' ';
    blank = false;
    text += byte == 0x92 ? '\'' : c;  // the typographic apostrophe
  }
  // What is left has no blank or punctuation at its end: CleanQuery only puts a-z in capitals.
  return CleanQuery(text);
}

std::string foldCompatibilityCharacters(std::string_view utf8) {
  std::string folded;
  folded.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t start = i;
    char32_t c = 0;
    if (!nextUtf8Character(utf8, i, c)) {
      folded.append(utf8.substr(start, i - start));  // left for the conversion to mark
      continue;
    }
    switch (c) {
      case U'\uFB00':
        folded += "ff";
        continue;
      case U'\uFB01':
        folded += "fi";
        continue;
      case U'\uFB02':
        folded += "fl";
        continue;
      case U'\uFB03':
        folded += "ffi";
        continue;
      case U'\uFB04':
        folded += "ffl";
        continue;
      case U'\uFB05':
      case U'\uFB06':
        folded += "st";
        continue;
      case U'\u3000':  // the ideographic space
        folded += ' ';
        continue;
      default:
        break;
    }
    // The full-width forms of ASCII: U+FF01-FF5E are U+0021-007E.
    if (c >= U'\uFF01' && c <= U'\uFF5E') c -= 0xFF01 - 0x21;
    appendUtf8(folded, c);
  }
  return folded;
}

}  // namespace zefirano
