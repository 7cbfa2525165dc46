// SPDX-License-Identifier: GPL-3.0-or-later
#include "format/letters.h"

#include <array>

namespace zefirano {
namespace {

enum Kind : unsigned char { kNone, kCapital, kSmall };

struct Letter {
  Kind kind = kNone;
  unsigned char other = 0;  // the letter of the other case, or 0
  const char* plain = "";   // the plain letters of an accented letter
};

// The table of every byte, made once.
constexpr std::array<Letter, 256> makeTable() {
  std::array<Letter, 256> table{};
  for (unsigned c = 'A'; c <= 'Z'; ++c) {
    table[c] = {kCapital, static_cast<unsigned char>(c + 0x20), ""};
    table[c + 0x20] = {kSmall, static_cast<unsigned char>(c), ""};
  }
  // 0xC0-0xDE and 0xE0-0xFE: capitals and their small letters 0x20 apart, but for × and ÷.
  // Ð, Þ and their small letters stand for no plain letters.
  constexpr const char* kPlainCapitals[] = {"A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E",
                                            "E", "I", "I", "I", "I", "",  "N",  "O", "O", "O", "O",
                                            "O", "",  "O", "U", "U", "U", "U",  "Y", ""};
  constexpr const char* kPlainSmall[] = {"a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e",
                                         "e", "i", "i", "i", "i", "",  "n",  "o", "o", "o", "o",
                                         "o", "",  "o", "u", "u", "u", "u",  "y", ""};
  for (unsigned i = 0; i < 31; ++i) {
    if (0xC0 + i == 0xD7) continue;  // × and ÷
    table[0xC0 + i] = {kCapital, static_cast<unsigned char>(0xE0 + i), kPlainCapitals[i]};
    table[0xE0 + i] = {kSmall, static_cast<unsigned char>(0xC0 + i), kPlainSmall[i]};
  }
  table[0xDF] = {kSmall, 0, ""};        // ß, which has no capital
  table[0x8A] = {kCapital, 0x9A, "S"};  // Š š
  table[0x9A] = {kSmall, 0x8A, "s"};
  table[0x8C] = {kCapital, 0x9C, "OE"};  // Œ œ
  table[0x9C] = {kSmall, 0x8C, "oe"};
  table[0x8E] = {kCapital, 0x9E, "Z"};  // Ž ž
  table[0x9E] = {kSmall, 0x8E, "z"};
  table[0x9F] = {kCapital, 0xFF, "Y"};  // Ÿ ÿ
  table[0xFF] = {kSmall, 0x9F, "y"};
  return table;
}

constexpr std::array<Letter, 256> kTable = makeTable();

}  // namespace

bool isLetter(unsigned char byte) {
  return kTable[byte].kind != kNone;
}

bool isCapital(unsigned char byte) {
  return kTable[byte].kind == kCapital;
}

unsigned char capitalOf(unsigned char byte) {
  return kTable[byte].kind == kSmall && kTable[byte].other != 0 ? kTable[byte].other : byte;
}

unsigned char smallOf(unsigned char byte) {
  return kTable[byte].kind == kCapital ? kTable[byte].other : byte;
}

std::string_view plainLettersOf(unsigned char byte) {
  return kTable[byte].plain;
}

std::string upperCaseLetters(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(capitalOf(static_cast<unsigned char>(c)));
  return upper;
}

std::string foldAccents(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (char c : text) {
    const std::string_view plain = plainLettersOf(static_cast<unsigned char>(c));
    if (plain.empty()) {
      folded += c;
    } else {
      folded += plain;
    }
  }
  return folded;
}

}  // namespace zefirano
