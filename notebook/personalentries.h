// SPDX-License-Identifier: GPL-3.0-or-later
// One's own entries: the lines a user writes for a headword, which take the place of the
// dictionary's line for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "lookup/resultlines.h"
#include "notebook/keyedlinefile.h"

namespace zefirano {

// The file of one's own entries: UTF-8 lines "ENGLISH == italiano", '#' comments.
inline constexpr const char* kPersonalEntriesFile = "voci.txt";

// The user's own entries of a notebook folder. Texts given and taken are UTF-8, but for the
// lookup's side (lineFor), which speaks the dictionary's Windows-1252.
class PersonalEntries {
 public:
  explicit PersonalEntries(const std::string& folder);

  StoreError load();
  // Writes the user's line for english (in capitals, as the dictionary writes it).
  void set(std::string_view english, std::string_view italian);
  void remove(std::string_view english);
  StoreError save();

  // The user's line for a Windows-1252 headword, in Windows-1252, or nothing.
  std::optional<std::string> lineFor(std::string_view headword) const;
  // The user's Italian part for a UTF-8 headword, or nothing.
  std::optional<std::string> italianFor(std::string_view english) const;
  bool empty() const { return lines_.empty(); }
  // The number of headwords the user wrote a line for.
  std::size_t size() const { return lines_.size(); }
  std::size_t unsaved() const { return file_.unsaved(); }
  const std::string& path() const { return file_.path(); }

 private:
  void index();

  KeyedLineFile file_;
  // Windows-1252 headword in capitals: the Windows-1252 line shown for it.
  std::unordered_map<std::string, std::string> lines_;
};

// Result lines that put the user's own entries in place of the dictionary's: for the query
// given, the user's line comes first and the dictionary's own line of that headword before the
// divider is left out; every other line whose headword the user wrote is shown as the user
// wrote it.
class PersonalResultLines : public ResultLines {
 public:
  PersonalResultLines(ResultLines& lines, const PersonalEntries& entries, std::string query);

  void clear() override;
  void add(std::string_view line) override;
  int count() const override { return lines_.count(); }
  void sweepEnded() override { lines_.sweepEnded(); }

  // True when one of the lines shown was the user's own.
  bool showedPersonalEntry() const { return showedPersonal_; }

 private:
  ResultLines& lines_;
  const PersonalEntries& entries_;
  std::string query_;
  bool queryHasEntry_ = false;
  bool dividerSeen_ = false;
  bool showedPersonal_ = false;
};

}  // namespace zefirano
