// SPDX-License-Identifier: GPL-3.0-or-later
#include "notebook/keyedlinefile.h"

#include <algorithm>
#include <utility>

#include "text/windows1252.h"

namespace zefirano {
namespace {

// An empty line stops at the first test, because find_first_not_of returns npos, so front() is
// never called on it.
bool isCommentOrBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#';
}

// Every line, the last one included, gets an LF, so splitLines gives back the same lines from the
// result.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace

// For example "a\r\n\nb" gives "a", "" and "b"; a last line without LF is kept; empty text gives
// no lines.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

bool isCleanLine(std::string_view line) {
  return line.find('\0') == std::string_view::npos && isUtf8(line);
}

KeyedLineFile::KeyedLineFile(std::string folder, std::string name, KeyOf keyOf)
    : folder_(std::move(folder)),
      name_(std::move(name)),
      path_(folder_ + "/" + name_),
      keyOf_(std::move(keyOf)) {}

// The cheap tests run first, so keyOf only ever sees clean lines that are not comments.
bool KeyedLineFile::isRecord(std::string_view line) const {
  return !isCommentOrBlank(line) && isCleanLine(line) && keyOf_(line).has_value();
}

// Pending changes are dropped before the read. refused_ remembers a read error so that save()
// later refuses to write. A damaged file leaves refused_ empty and lines_ filled, so it can still
// be saved.
StoreError KeyedLineFile::load() {
  changes_.clear();
  lines_.clear();
  StoreRead read = readStoreFile(path_);
  refused_ = read.error;
  if (read.error) return read.error;
  lines_ = splitLines(read.bytes);
  for (const std::string& line : lines_) {
    if (!isCommentOrBlank(line) && !isRecord(line)) {
      return StoreError{StoreProblem::kDamaged, path_, 0};
    }
  }
  return {};
}

// Removes every record of the key wherever it stands, then appends the new line if there is one.
// Comments and unclean lines are never matched.
void KeyedLineFile::apply(std::vector<std::string>& lines, const Change& change,
                          const KeyOf& keyOf) {
  std::erase_if(lines, [&](const std::string& line) {
    if (isCommentOrBlank(line) || !isCleanLine(line)) return false;
    const std::optional<std::string> key = keyOf(line);
    return key && *key == change.key;
  });
  if (change.line) lines.push_back(*change.line);
}

void KeyedLineFile::set(const std::string& key, const std::string& line) {
  changes_.push_back(Change{key, line});
  apply(lines_, changes_.back(), keyOf_);
}

void KeyedLineFile::remove(const std::string& key) {
  changes_.push_back(Change{key, std::nullopt});
  apply(lines_, changes_.back(), keyOf_);
}

// The changes are replayed in their order on the bytes read under the lock, so a set and then a
// remove of the same key ends removed. lines_ then takes the merged result, including records
// saved by other programs.
StoreError KeyedLineFile::save() {
  if (changes_.empty()) return {};
  // A file that was not read is not written over: its owner may want it back.
  if (refused_) return refused_;
  std::vector<std::string> merged;
  const StoreError error = rewriteUnderLock(folder_, name_, [&](const std::string& bytes) {
    merged = splitLines(bytes);
    for (const Change& change : changes_) apply(merged, change, keyOf_);
    return joinLines(merged);
  });
  // On failure changes_ is kept and merged is thrown away, so memory still shows the unsaved
  // changes for the next try.
  if (error) return error;
  changes_.clear();
  lines_ = std::move(merged);
  return {};
}

}  // namespace zefirano
