// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/dictgen.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "lookup/dictionaryfolder.h"
#include "lookup/runlookup.h"

namespace zefirano::bench {
namespace {

// A small, fast, deterministic random source (SplitMix64).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    // Each call advances the state by a fixed step and scrambles it with shifts and
    // multiplications, so one seed always yields one sequence.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // n must be above zero; the result lies in [0, n).
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

 private:
  std::uint64_t state_;
};

// Share of entries per initial in a typical English dictionary, in tenths of a percent.
constexpr std::array<int, 26> kLetterShare = {60, 55, 95, 60, 45, 45,  35, 40, 40, 10, 10, 35, 55,
                                              20, 25, 80, 6,  55, 105, 55, 25, 15, 30, 2,  4,  3};

constexpr std::array<std::string_view, 24> kEnglishSyllables = {
    "AB",  "AC",  "AL", "AN",   "AR", "BE", "CA",  "CON", "DE",  "EN",   "ER", "IN",
    "ING", "ION", "LY", "MENT", "NE", "OR", "OUS", "RE",  "TER", "TION", "UN", "VER"};
constexpr std::array<std::string_view, 24> kItalianWords = {
    "casa", "essere", "avere",  "fare",   "mano",  "tempo",   "anno",  "giorno",
    "cosa", "uomo",   "parte",  "vita",   "città", "perché",  "più",   "così",
    "però", "caffè",  "andare", "grande", "nuovo", "piccolo", "lungo", "è"};

std::string englishWord(Random& random, char initial) {
  std::string word(1, initial);
  // One to three syllables follow the initial: with 'C', drawing RE and then ING gives CREING.
  const std::size_t syllables = 1 + random.below(3);
  for (std::size_t i = 0; i < syllables; ++i)
    word += kEnglishSyllables[random.below(kEnglishSyllables.size())];
  return word;
}

// Italian words come in UTF-8 in the table; the files hold Windows-1252.
void appendWindows1252(std::string& out, std::string_view utf8) {
  // Only the lead byte 0xC3 is mapped, which covers each accented letter in kItalianWords: é (C3
  // A9) becomes A9 + 0x40 = 0xE9.
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == 0xC3 && i + 1 < utf8.size()) {
      out += static_cast<char>(0x40 + static_cast<unsigned char>(utf8[++i]));
    } else {
      out += static_cast<char>(c);
    }
  }
}

std::string entryLine(Random& random, char initial) {
  std::string line = englishWord(random, initial);
  // About a third of the entries are phrases.
  if (random.below(3) == 0) {
    const std::size_t more = 1 + random.below(2);
    for (std::size_t i = 0; i < more; ++i)
      line += ' ' + englishWord(random, static_cast<char>('A' + random.below(26)));
  }
  line += kSeparator;
  const std::size_t words = 1 + random.below(4);
  for (std::size_t i = 0; i < words; ++i) {
    if (i > 0) line += random.below(3) == 0 ? ", " : " ";
    appendWindows1252(line, kItalianWords[random.below(kItalianWords.size())]);
  }
  line += "\r\n";
  return line;
}

void writeFile(const std::string& folder, unsigned char initial, std::size_t bytes,
               Random& random) {
  // With bytes 0 the loop never runs and the truncated file stays empty, as the digit files do
  // when totalBytes is under 2000.
  std::ofstream out(DictionaryFolder(folder).filePath(initial), std::ios::binary | std::ios::trunc);
  std::string chunk;
  std::size_t written = 0;
  const bool largest = initial == 'S';
  // Only the 'S' file opens with the first-headword line, which goes out with the first chunk.
  if (largest) chunk = std::string(kFirstHeadword) + " == primo\r\n";
  while (written < bytes) {
    chunk += entryLine(random, static_cast<char>(initial));
    // Added when this chunk will reach the target, so it lands on the last line: the write below
    // follows at once and ends the loop.
    if (largest && written + chunk.size() >= bytes)
      chunk += std::string(kLastHeadword) + " == ultimo\r\n";
    // Writes in chunks of at least 64 KiB; a file can overshoot bytes by about one entry line.
    if (chunk.size() >= 1 << 16 || written + chunk.size() >= bytes) {
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      written += chunk.size();
      chunk.clear();
    }
  }
  if (!out) throw std::runtime_error("cannot write the dictionary in " + folder);
}

}  // namespace

void generateDictionary(const std::string& folder, std::size_t totalBytes) {
  std::filesystem::create_directories(folder);
  // The seed is the size, and the files are written in a fixed order from one shared source, so
  // reordering the calls below changes every later file.
  Random random(totalBytes);
  int shareSum = 0;
  for (int share : kLetterShare) shareSum += share;
  // Small shares for the accented and digit files, the rest by letter.
  const std::size_t small = totalBytes / 2000;
  // With 10,000,000 bytes, small is 5000 and the twelve small files leave 9,940,000 for the
  // letters.
  const std::size_t lettersTotal = totalBytes - 12 * small;
  writeFile(folder, 0xC9, small, random);
  writeFile(folder, 0xC0, small, random);
  for (char digit = '0'; digit <= '9'; ++digit)
    writeFile(folder, static_cast<unsigned char>(digit), small, random);
  for (std::size_t i = 0; i < kLetterShare.size(); ++i) {
    // Dividing by the share sum (1010) first truncates: 9,940,000 / 1010 = 9841, so S gets 9841 ×
    // 105 = 1,033,305 bytes.
    writeFile(folder, static_cast<unsigned char>('A' + i),
              lettersTotal / static_cast<std::size_t>(shareSum) *
                  static_cast<std::size_t>(kLetterShare[i]),
              random);
  }
}

}  // namespace zefirano::bench
