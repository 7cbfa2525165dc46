// SPDX-License-Identifier: GPL-3.0-or-later
#include "notebook/history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "notebook/keyedlinefile.h"
#include "text/windows1252.h"

namespace zefirano {
namespace {

// The size past which the file is cut back to its last kKept lines.
constexpr std::size_t kCompactionSize = 2 * History::kKept * (History::kLongestQuery + 1);

std::size_t characterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The query as a line of the file: control characters as spaces.
std::string lineOf(std::string_view query) {
  std::string line(query);
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return line;
}

// The last kKept clean lines of a file's bytes.
std::vector<std::string> lastQueries(const std::string& bytes, bool& damaged) {
  std::vector<std::string> lines = splitLines(bytes);
  std::erase_if(lines, [&](const std::string& line) {
    if (isCleanLine(line)) return line.empty();
    damaged = true;
    return true;
  });
  if (lines.size() > History::kKept) {
    lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(History::kKept));
  }
  return lines;
}

}  // namespace

History::History(std::string folder) : folder_(std::move(folder)) {}

StoreError History::load() {
  entries_.clear();
  pending_.clear();
  const std::string path = folder_ + "/" + kHistoryFile;
  StoreRead read = readStoreFile(path);
  if (!read.error) {
    bool damaged = false;
    entries_ = lastQueries(read.bytes, damaged);
    if (damaged) read.error = StoreError{StoreProblem::kDamaged, path, 0};
  }
  position_ = entries_.size();
  return read.error;
}

bool History::record(std::string_view query) {
  if (query.empty() || characterCount(query) > kLongestQuery) return false;
  const std::string line = lineOf(query);
  position_ = entries_.size();
  if (!entries_.empty() && entries_.back() == line) return false;
  entries_.push_back(line);
  if (entries_.size() > kKept) entries_.erase(entries_.begin());
  position_ = entries_.size();
  pending_.push_back(line);
  return true;
}

bool History::canGoBack() const {
  // At the end, the current query is the last one: back goes to the one before it.
  return position_ >= 2 || (position_ == 1 && position_ < entries_.size());
}

bool History::canGoForward() const {
  return position_ + 1 < entries_.size();
}

std::optional<std::string> History::back() {
  if (entries_.empty()) return std::nullopt;
  const std::size_t current = position_ == entries_.size() ? entries_.size() - 1 : position_;
  if (current == 0) return std::nullopt;
  position_ = current - 1;
  return entries_[position_];
}

std::optional<std::string> History::forward() {
  if (!canGoForward()) return std::nullopt;
  ++position_;
  return entries_[position_];
}

std::vector<std::string> History::takePending() {
  return std::exchange(pending_, {});
}

void History::restorePending(std::vector<std::string> queries) {
  queries.insert(queries.end(), pending_.begin(), pending_.end());
  pending_ = std::move(queries);
}

StoreError History::flush() {
  if (pending_.empty()) return {};
  std::vector<std::string> queries = takePending();
  StoreError error = appendToHistory(folder_, queries);
  if (error) restorePending(std::move(queries));
  return error;
}

StoreError History::clear() {
  StoreError error =
      rewriteUnderLock(folder_, kHistoryFile, [](const std::string&) { return std::string(); });
  if (error && error.problem != StoreProblem::kDamaged) return error;
  entries_.clear();
  pending_.clear();
  position_ = 0;
  return {};
}

StoreError appendToHistory(const std::string& folder, const std::vector<std::string>& queries) {
  if (queries.empty()) return {};
  if (StoreError error = prepareFolder(folder)) return error;
  auto [lock, lockError] = StoreLock::acquire(folder);
  if (lockError) return lockError;
  const std::string path = folder + "/" + kHistoryFile;
  // The file is checked as a read checks it before anything is appended to it.
  const StoreRead current = readStoreFile(path, kCompactionSize * 4);
  if (current.error) return current.error;
  std::string text;
  for (const std::string& query : queries) text += lineOf(query) + '\n';
  if (current.bytes.size() + text.size() > kCompactionSize) {
    bool damaged = false;
    std::vector<std::string> kept = lastQueries(current.bytes + text, damaged);
    std::string compacted;
    for (const std::string& line : kept) compacted += line + '\n';
    return writeAtomically(path, compacted);
  }
  FileDescriptor fd(::open(
      path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
  if (!fd) return StoreError{writeProblem(errno), path, errno};
  // A file that ends without a line end gets one first, so that no query is glued to another.
  if (!current.bytes.empty() && current.bytes.back() != '\n') text.insert(text.begin(), '\n');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      // What was written of this batch is cut off again, so that a retry adds no line twice.
      if (::ftruncate(fd.get(), static_cast<off_t>(current.bytes.size())) != 0) {
        // The file keeps a partial line; the next read drops nothing else.
      }
      return StoreError{writeProblem(error), path, error};
    }
    done += static_cast<std::size_t>(n);
  }
  if (fd.close() != 0) return StoreError{writeProblem(errno), path, errno};
  return {};
}

}  // namespace zefirano
