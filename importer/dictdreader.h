// SPDX-License-Identifier: GPL-3.0-or-later
// Reading dictionaries in the dictd format: an .index file and its .dict.dz or .dict.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zefirano::import {

// The largest entry body accepted; a longer one is a malformed entry.
inline constexpr std::size_t kMaxEntryBytes = 1 << 20;

// What the lines of a dictd dictionary may have around their text: blanks, tabs and the CR of a
// CR LF line end.
inline constexpr std::string_view kDictdBlanks = " \t\r";

// One entry of a dictd dictionary: its headword and its senses, in UTF-8.
struct DictdEntry {
  std::string headword;
  std::vector<std::string> senses;
  std::size_t line = 0;  // the entry's line in the .index file, from 1
};

// Reads the dictd dictionary whose .index file is at indexPath, with its .dict.dz (dictzip or
// gzip) or .dict beside it, and calls onEntry for each entry, in no set order (entries whose data
// comes back to an earlier place come last). Bodies are read one at a time and the data once or
// twice from start to end, so memory stays bounded whatever the entries point at.
// The database's own entries (00database...) are left out. Throws ImportError naming the file:
// a missing or non-regular file, a malformed index line, an entry outside the data or larger than
// kMaxEntryBytes, compressed data that is truncated or corrupt, an index with no entries.
void readDictd(const std::string& indexPath, const std::function<void(const DictdEntry&)>& onEntry);

// The data files that may go with an index file: its .dict.dz, then its .dict.
std::vector<std::string> dictdDataPaths(const std::string& indexPath);

}  // namespace zefirano::import
