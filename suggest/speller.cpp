// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggest/speller.h"

#include <algorithm>
#include <filesystem>
#include <hunspell/hunspell.hxx>

namespace zefirano {

// American comes before British, and suggest keeps that order when it merges, so American
// spellings are listed first.
std::vector<SpellingDictionary> englishSpellingDictionaries() {
  const std::string folder = ZEFIRANO_HUNSPELL_FOLDER;
  std::vector<SpellingDictionary> dictionaries;
  for (const char* name : {"en_US", "en_GB"}) {
    dictionaries.push_back({folder + "/" + name + ".aff", folder + "/" + name + ".dic"});
  }
  return dictionaries;
}

std::vector<SpellingDictionary> italianSpellingDictionaries() {
  const std::string folder = ZEFIRANO_HUNSPELL_FOLDER;
  return {{folder + "/it_IT.aff", folder + "/it_IT.dic"}};
}

Speller::Speller(std::vector<SpellingDictionary> dictionaries)
    : dictionaries_(std::move(dictionaries)) {}

Speller::~Speller() = default;

// Callers hold mutex_. loaded_ is set before the files are checked, so missing dictionaries are
// looked for once, not at every call.
void Speller::load() {
  if (loaded_) return;
  loaded_ = true;
  for (const SpellingDictionary& dictionary : dictionaries_) {
    // Hunspell reports a missing file on standard error and then knows no word: look first.
    std::error_code error;
    // The error_code overloads give false instead of throwing when a file cannot be checked; a
    // pair with either file missing is skipped whole.
    if (!std::filesystem::is_regular_file(dictionary.affixes, error) ||
        !std::filesystem::is_regular_file(dictionary.words, error)) {
      continue;
    }
    spellers_.push_back(
        std::make_unique<Hunspell>(dictionary.affixes.c_str(), dictionary.words.c_str()));
  }
}

bool Speller::loaded() const {
  const std::lock_guard lock(mutex_);
  return loaded_;
}

std::size_t Speller::dictionaryCount() {
  const std::lock_guard lock(mutex_);
  load();
  return spellers_.size();
}

std::vector<std::string> Speller::suggest(std::string_view text) {
  const std::lock_guard lock(mutex_);
  load();
  std::vector<std::string> suggestions;
  // Empty text returns no suggestions, but only after the dictionaries have been loaded.
  if (text.empty()) return suggestions;
  const std::string word(text);
  for (const std::unique_ptr<Hunspell>& speller : spellers_) {
    for (std::string& suggestion : speller->suggest(word)) {
      // A suggestion already given by an earlier dictionary keeps its first place: if both
      // dictionaries suggest color, it appears once, where en_US put it.
      if (std::find(suggestions.begin(), suggestions.end(), suggestion) == suggestions.end())
        suggestions.push_back(std::move(suggestion));
    }
  }
  return suggestions;
}

}  // namespace zefirano
