// SPDX-License-Identifier: GPL-3.0-or-later
// The history of lookups, with back and forward, kept across runs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notebook/storefile.h"

namespace zefirano {

// The file of the history: one query a line, oldest first, UTF-8.
inline constexpr const char* kHistoryFile = "cronologia.txt";

// The lookups made, the last kKept of them, and where back and forward have got to.
//
// Recording is in memory; the lines not yet written are taken with takePending() and appended
// by appendToHistory(), which the caller may run on a thread of its own, batched as it likes
// (it never syncs the file: a history lost with the machine's power is no loss worth an fsync
// per lookup). flush() does both on the calling thread.
class History {
 public:
  // The lookups kept across runs.
  static constexpr std::size_t kKept = 1000;
  // A longer query is not kept (a selection may hold anything, a password too).
  static constexpr std::size_t kLongestQuery = 100;

  explicit History(std::string folder);

  // Reads the file's last kKept queries, dropping what is in memory.
  StoreError load();

  // Records a lookup of query (UTF-8) and moves to the end; returns false when it is not kept:
  // empty, longer than kLongestQuery characters, or the same as the last one.
  bool record(std::string_view query);

  // The query before, or after, the current one, moving there; nothing at either end.
  std::optional<std::string> back();
  std::optional<std::string> forward();
  bool canGoBack() const;
  bool canGoForward() const;

  // The queries kept, oldest first.
  const std::vector<std::string>& entries() const { return entries_; }

  // The queries recorded and not yet written, which the caller writes with appendToHistory.
  std::vector<std::string> takePending();
  // Puts back queries that appendToHistory could not write, to be tried again.
  void restorePending(std::vector<std::string> queries);
  std::size_t pendingCount() const { return pending_.size(); }

  // Writes the pending queries on this thread; on failure they stay pending.
  StoreError flush();

  // Forgets every query, in memory and on disk; on failure the file stays as it was.
  StoreError clear();

 private:
  std::string folder_;
  std::vector<std::string> entries_;
  std::size_t position_ = 0;  // entries_.size() when at the end
  std::vector<std::string> pending_;
};

// Appends queries to the history file of folder under the folder's lock, without fsync; when the
// file has grown past twice its kept size it is rewritten with its last History::kKept lines.
StoreError appendToHistory(const std::string& folder, const std::vector<std::string>& queries);

}  // namespace zefirano
