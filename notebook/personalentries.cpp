// SPDX-License-Identifier: GPL-3.0-or-later
#include "notebook/personalentries.h"

#include <utility>

#include "format/entryformat.h"
#include "format/letters.h"
#include "lookup/runlookup.h"
#include "text/stringroutines.h"
#include "text/windows1252.h"

namespace zefirano {
namespace {

// The English part of a UTF-8 line, trimmed, or nothing when the line has no separator.
std::optional<std::string_view> englishOf(std::string_view line) {
  // The English part is whatever comes before the first separator. An English part that is empty
  // once trimmed gives no key, so the file treats such a line as damaged.
  const std::size_t at = line.find(kSeparator);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view english = trim(line.substr(0, at), " \t");
  if (english.empty()) return std::nullopt;
  return english;
}

// The key of an English part: its Windows-1252 letters in capitals.
std::string keyOf(std::string_view english) {
  // Converting to Windows-1252 before capitalising makes two lines that differ only in the case of
  // their letters share one key, so each replaces the other.
  return upperCaseLetters(windows1252FromUtf8(trim(english, " \t")));
}

}  // namespace

PersonalEntries::PersonalEntries(const std::string& folder)
    : file_(folder, kPersonalEntriesFile, [](std::string_view line) -> std::optional<std::string> {
        if (const std::optional<std::string_view> english = englishOf(line)) {
          return keyOf(*english);
        }
        return std::nullopt;
      }) {}

// Rebuilt from scratch after every change. Dereferencing englishOf's result is sound here, because
// isRecord passed only if keyOf found an English part.
void PersonalEntries::index() {
  lines_.clear();
  for (const std::string& line : file_.lines()) {
    if (!file_.isRecord(line)) continue;
    const std::string english = keyOf(*englishOf(line));
    const std::string italian(trim(TextAfter(line, kSeparator), " \t"));
    // A later line of the same headword wins, as a later edit would.
    lines_[english] = joinEntry(english, windows1252FromUtf8(italian));
  }
}

// Indexes even when the load failed, so lines_ matches whatever file_ now holds, which is nothing
// for a refused file.
StoreError PersonalEntries::load() {
  StoreError error = file_.load();
  index();
  return error;
}

void PersonalEntries::set(std::string_view english, std::string_view italian) {
  const std::string key = keyOf(english);
  // The line is written with the capitalised key turned back into UTF-8, so "cat" is stored under
  // CAT whatever case the user typed.
  file_.set(key,
            utf8FromWindows1252(key) + std::string(kSeparator) + std::string(trim(italian, " \t")));
  index();
}

void PersonalEntries::remove(std::string_view english) {
  file_.remove(keyOf(english));
  index();
}

// The save replaces file_'s lines with the file as re-read, which may hold other programs'
// entries, so the index is rebuilt after it.
StoreError PersonalEntries::save() {
  StoreError error = file_.save();
  index();
  return error;
}

std::optional<std::string> PersonalEntries::lineFor(std::string_view headword) const {
  // Returns at once when there are no entries, so most lookups build no key string.
  if (lines_.empty()) return std::nullopt;
  const auto found = lines_.find(std::string(headword));
  if (found == lines_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> PersonalEntries::italianFor(std::string_view english) const {
  // The UTF-8 headword is first made into the Windows-1252 key. The Windows-1252 Italian part of
  // the stored line is then turned back into UTF-8.
  const std::optional<std::string> line = lineFor(keyOf(english));
  if (!line) return std::nullopt;
  return utf8FromWindows1252(TextAfter(*line, kSeparator));
}

PersonalResultLines::PersonalResultLines(ResultLines& lines, const PersonalEntries& entries,
                                         std::string query)
    : lines_(lines), entries_(entries), query_(std::move(query)) {}

// Runs once per lookup. It resets the flags and puts the user's line for the query first, ahead of
// any dictionary line.
void PersonalResultLines::clear() {
  lines_.clear();
  dividerSeen_ = false;
  showedPersonal_ = false;
  const std::optional<std::string> own = entries_.lineFor(query_);
  queryHasEntry_ = own.has_value();
  if (own) {
    lines_.add(*own);
    showedPersonal_ = true;
  }
}

// The divider passes through and ends the stretch in which the query's own dictionary line is
// dropped.
void PersonalResultLines::add(std::string_view line) {
  if (line == kDivider) {
    dividerSeen_ = true;
    lines_.add(line);
    return;
  }
  const std::string_view english = TextBefore(line, kSeparator);
  // Before the divider, the dictionary's line for exactly the query is left out when the user has
  // one, since clear() already showed it. After the divider the same headword is swapped for the
  // user's line instead.
  if (!dividerSeen_ && queryHasEntry_ && english == query_) return;
  if (const std::optional<std::string> own = entries_.lineFor(english)) {
    lines_.add(*own);
    showedPersonal_ = true;
    return;
  }
  lines_.add(line);
}

}  // namespace zefirano
