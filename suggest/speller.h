// SPDX-License-Identifier: GPL-3.0-or-later
// Spelling suggestions from Hunspell's dictionaries, loaded at the first use.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace zefirano {

// One Hunspell dictionary: its affix file and its word list.
struct SpellingDictionary {
  std::string affixes;  // en_US.aff
  std::string words;    // en_US.dic
};

// The English dictionaries the program suggests from: American, then British.
std::vector<SpellingDictionary> englishSpellingDictionaries();

// The Italian dictionary the reverse lookup suggests from (it_IT).
std::vector<SpellingDictionary> italianSpellingDictionaries();

// Suggests spellings from several Hunspell dictionaries. The dictionaries are loaded at the
// first call of suggest (about 140 ms each), so that making a speller costs nothing; one that
// cannot be read is left out. Safe to call from one thread at a time.
class Speller {
 public:
  explicit Speller(std::vector<SpellingDictionary> dictionaries = englishSpellingDictionaries());
  ~Speller();
  Speller(const Speller&) = delete;
  Speller& operator=(const Speller&) = delete;

  // Returns Hunspell's suggestions for text (UTF-8), those of each dictionary in turn, without
  // duplicates; none when no dictionary could be loaded.
  std::vector<std::string> suggest(std::string_view text);

  // True once the dictionaries have been loaded (or found missing).
  bool loaded() const;

  // The number of dictionaries loaded; loads them.
  std::size_t dictionaryCount();

 private:
  void load();

  std::vector<SpellingDictionary> dictionaries_;
  std::vector<std::unique_ptr<Hunspell>> spellers_;
  mutable std::mutex mutex_;
  bool loaded_ = false;
};

}  // namespace zefirano
