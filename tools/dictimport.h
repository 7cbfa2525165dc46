// SPDX-License-Identifier: GPL-3.0-or-later
// Turning dictionaries in the dictd format into a dictionary folder of ei_<initial>.txt files.
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zefirano::import {

// A failure of the import: a missing or malformed input, or a folder that cannot be written.
class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One entry of a dictd dictionary: its headword and its senses, in UTF-8.
struct DictdEntry {
  std::string headword;
  std::vector<std::string> senses;
};

// Reads a dictd dictionary: the .index file at indexPath and its .dict.dz (dictzip) or .dict
// beside it. The database's own entries (00database...) are left out. Throws ImportError.
std::vector<DictdEntry> readDictd(const std::string& indexPath);

// What an import changed on its way, for the report.
struct ImportCounts {
  std::size_t replaced = 0;        // equals signs, line breaks and control characters replaced
  std::size_t transliterated = 0;  // characters outside Windows-1252 written with others
  std::size_t dropped = 0;         // characters outside Windows-1252 left out
  std::size_t skippedEntries = 0;  // entries with no English part or no usable initial
};

// Collects entries by English part, merging the translations of one English part into one line.
class DictionaryBuilder {
 public:
  // Adds an English-Italian entry: headword English, senses Italian.
  void addEnglishItalian(const DictdEntry& entry);

  // Adds an Italian-English entry inverted: each English translation (senses, and the
  // comma-separated alternatives in them) becomes a headword translated by the Italian one.
  void addItalianEnglish(const DictdEntry& entry);

  // Writes the folder: every file of the sweep (empty where no entry has that initial) and the
  // files of other initials, lines sorted. The files go to a new folder that takes the place of
  // folder only once complete. Returns the number of entries written per file name.
  std::map<std::string, std::size_t> write(const std::string& folder) const;

  const ImportCounts& counts() const { return counts_; }
  std::size_t headwords() const { return entries_.size(); }

 private:
  void add(const std::string& englishUtf8, const std::string& italianUtf8);
  std::string toWindows1252(const std::string& utf8);

  // English part (Windows-1252) to its translations, in the order they came.
  std::map<std::string, std::vector<std::string>> entries_;
  ImportCounts counts_;
};

}  // namespace zefirano::import
