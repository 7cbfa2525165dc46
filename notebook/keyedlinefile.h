// SPDX-License-Identifier: GPL-3.0-or-later
// A notebook file of UTF-8 lines, one record a line under a key, that several programs may
// change at once without losing each other's records.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notebook/storefile.h"

namespace zefirano {

// The lines of one notebook file, with the changes not yet saved.
//
// Every change is made in memory at once and remembered; save() takes the folder's lock,
// re-reads the file, makes the remembered changes on what it finds and writes the result in one
// step, so that what another program saved in the meantime stays. A change that could not be
// saved stays in memory, and the next save() tries it again. Blank lines, '#' comments and
// lines that are no record (damaged) are kept as they are.
class KeyedLineFile {
 public:
  // The key of a record line, or nothing for a line that is no record.
  using KeyOf = std::function<std::optional<std::string>(std::string_view line)>;

  KeyedLineFile(std::string folder, std::string name, KeyOf keyOf);

  // Reads the file, dropping the changes not yet saved. A damaged file is read (its records)
  // and reported as kDamaged; a file that cannot be trusted is not read, and then not written.
  StoreError load();

  // Puts line in place of the records of key, at the end of the file.
  void set(const std::string& key, const std::string& line);
  // Removes the records of key.
  void remove(const std::string& key);

  // Saves the changes made since the last save; on failure they stay in memory.
  StoreError save();

  // The file's lines as they are with the changes made: records, comments and damaged lines.
  const std::vector<std::string>& lines() const { return lines_; }
  // True for a line that is a record.
  bool isRecord(std::string_view line) const;
  // The number of changes not yet saved.
  std::size_t unsaved() const { return changes_.size(); }
  const std::string& path() const { return path_; }

 private:
  struct Change {
    std::string key;
    std::optional<std::string> line;  // nothing: the key's records are removed
  };
  static void apply(std::vector<std::string>& lines, const Change& change, const KeyOf& keyOf);

  std::string folder_;
  std::string name_;
  std::string path_;
  KeyOf keyOf_;
  std::vector<std::string> lines_;
  std::vector<Change> changes_;
  // Set when the file could not be trusted: it is then never written over.
  StoreError refused_;
};

// Splits text into lines at LF, dropping a CR before it and the empty piece after the last LF.
std::vector<std::string> splitLines(std::string_view text);

// True for a line that holds neither a NUL byte nor malformed UTF-8.
bool isCleanLine(std::string_view line);

}  // namespace zefirano
