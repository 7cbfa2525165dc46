// SPDX-License-Identifier: GPL-3.0-or-later
// The letters of Windows-1252 and their case: the one table the clean-ups, the importer, the
// suggestions and the checks of the dictionary share.
#pragma once

#include <string>
#include <string_view>

namespace zefirano {

// True for a byte that is a letter: A-Z, a-z, the letters from 0xC0 to 0xFF (not × and ÷),
// Š Œ Ž š œ ž Ÿ. ª and º are no letters here.
bool isLetter(unsigned char byte);

// True for a capital letter: A-Z, À-Þ (not ×), Š Œ Ž Ÿ.
bool isCapital(unsigned char byte);

// The capital of a small letter (é: É, ÿ: Ÿ, š: Š); any other byte, and ß, as it is.
unsigned char capitalOf(unsigned char byte);

// The small letter of a capital (É: é, Ÿ: ÿ); any other byte as it is.
unsigned char smallOf(unsigned char byte);

// The plain letters an accented letter stands for (É: "E", æ: "ae", Œ: "OE"); empty for a byte
// that is no accented letter, and for Ð, Þ, ß and their kin, which stand for none.
std::string_view plainLettersOf(unsigned char byte);

// Returns text with every letter that has a capital put in capitals (café: CAFÉ).
std::string upperCaseLetters(std::string_view text);

// Returns text with its accented letters as their plain letters (CAFÉ: CAFE, NAÏVE: NAIVE, Æ:
// AE, Œ: OE); every other byte stays. Equal to text when it holds no accented letter.
std::string foldAccents(std::string_view text);

}  // namespace zefirano
