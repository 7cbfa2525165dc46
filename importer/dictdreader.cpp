// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/dictdreader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>

#include "importer/fileowners.h"
#include "importer/importerror.h"
#include "text/stringroutines.h"

namespace zefirano::import {
namespace {

constexpr std::size_t kChunk = 1 << 16;

// Where an entry's body lies in the data.
struct IndexEntry {
  std::string headword;
  std::size_t offset = 0;
  std::size_t length = 0;
  std::size_t line = 0;
};

// Decodes a dictd number: base 64, most significant digit first.
bool decodeNumber(std::string_view text, std::size_t& value) {
  static constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (text.empty() || text.size() > 10) return false;
  value = 0;
  for (char c : text) {
    const std::size_t digit = kDigits.find(c);
    if (digit == std::string_view::npos) return false;
    value = value * 64 + digit;
  }
  return true;
}

// A sense line without its number ("2. Etiopia" gives "Etiopia").
std::string_view senseText(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  if (i > 0 && i + 1 < line.size() && line[i] == '.' && line[i + 1] == ' ')
    return trim(line.substr(i + 2), kDictdBlanks);
  return trim(line, kDictdBlanks);
}

std::string where(const std::string& path, std::size_t line) {
  return path + ":" + std::to_string(line) + ": ";
}

// Reads the index line by line, handing on each entry; the database's own entries are left out.
void readIndex(const std::string& indexPath, const std::function<void(IndexEntry&)>& onEntry) {
  FileDescriptor fd = openRegularFile(indexPath);
  std::size_t lineNumber = 0;
  const auto parseLine = [&](std::string_view line) {
    ++lineNumber;
    if (trim(line, kDictdBlanks).empty()) return;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 =
        tab1 == std::string_view::npos ? std::string_view::npos : line.find('\t', tab1 + 1);
    IndexEntry entry;
    if (tab2 == std::string_view::npos ||
        !decodeNumber(line.substr(tab1 + 1, tab2 - tab1 - 1), entry.offset) ||
        !decodeNumber(trim(line.substr(tab2 + 1), kDictdBlanks), entry.length)) {
      throw ImportError(where(indexPath, lineNumber) + "malformed index line");
    }
    entry.headword = trim(line.substr(0, tab1), kDictdBlanks);
    if (entry.headword.rfind("00database", 0) == 0 || entry.headword.rfind("00-database", 0) == 0)
      return;
    if (entry.length > kMaxEntryBytes) {
      throw ImportError(where(indexPath, lineNumber) + "malformed entry: longer than " +
                        std::to_string(kMaxEntryBytes) + " bytes");
    }
    entry.line = lineNumber;
    onEntry(entry);
  };
  forEachLine(fd, indexPath, kMaxEntryBytes, parseLine, [&](std::size_t line) {
    throw ImportError(where(indexPath, line) + "malformed index line: too long");
  });
}

// The data of a dictionary read from start to end, plain or decompressed.
class DataStream {
 public:
  DataStream(FileDescriptor fd, std::string path, bool compressed) : path_(std::move(path)) {
    if (compressed) {
      gz_ = std::make_unique<GzFile>(std::move(fd), path_);
    } else {
      fd_ = std::move(fd);
    }
  }
  const std::string& path() const { return path_; }
  std::size_t read(char* buffer, std::size_t size) {
    return gz_ ? gz_->read(buffer, size) : readSome(fd_, buffer, size, path_);
  }

 private:
  std::string path_;
  FileDescriptor fd_;
  std::unique_ptr<GzFile> gz_;
};

DataStream openData(const std::string& indexPath) {
  const std::vector<std::string> paths = dictdDataPaths(indexPath);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    struct stat status {};
    if (::stat(paths[i].c_str(), &status) != 0 && errno == ENOENT) continue;
    return DataStream(openRegularFile(paths[i]), paths[i], i == 0);
  }
  throw ImportError(indexPath + ": no " + paths[0] + " or " + paths[1] + " beside it");
}

// The data read once from start to end; a window holds the bytes of the entry at hand, which
// later entries (at the same offset or after it) may share.
class DataWindow {
 public:
  explicit DataWindow(DataStream stream) : stream_(std::move(stream)) {}

  // The offset in the data before which nothing can be read any more.
  std::size_t start() const { return start_; }

  // The body of an entry at start() or after it. Throws ImportError when the data ends before.
  std::string_view body(const IndexEntry& at, const std::string& indexPath) {
    // Drop what lies before the entry, reading past it when the window ends sooner.
    while (start_ + window_.size() < at.offset) {
      start_ += window_.size();
      window_.clear();
      const std::size_t n = readMore();
      if (n == 0) break;
      window_.assign(chunk_, n);
    }
    if (at.offset >= start_ && at.offset - start_ <= window_.size()) {
      window_.erase(0, at.offset - start_);
      start_ = at.offset;
    }
    while (start_ == at.offset && window_.size() < at.length) {
      const std::size_t n = readMore();
      if (n == 0) break;
      window_.append(chunk_, n);
    }
    if (start_ != at.offset || window_.size() < at.length) {
      throw ImportError(where(indexPath, at.line) + "entry lies outside the dictionary data " +
                        stream_.path());
    }
    return std::string_view(window_).substr(0, at.length);
  }

  // Reads to the end, so that compressed data that is cut short or corrupt after the last entry
  // is still found out.
  void finish() {
    while (readMore() > 0) {
    }
  }

 private:
  std::size_t readMore() {
    const std::size_t n = ended_ ? 0 : stream_.read(chunk_, sizeof chunk_);
    if (n == 0) ended_ = true;
    return n;
  }

  DataStream stream_;
  std::string window_;
  std::size_t start_ = 0;  // the offset in the data of window_[0]
  bool ended_ = false;
  char chunk_[kChunk];
};

// The headword as the entry writes it, from its first line "brother‐in‐law /ˈbɹʌðəɹ.../": the
// index lower-cases it and drops its hyphens and apostrophes. The typographic hyphen U+2010 is
// written '-'. Empty when the line has no pronunciation after the headword.
std::string writtenHeadword(std::string_view firstLine) {
  firstLine = trim(firstLine, kDictdBlanks);
  const std::size_t slash = firstLine.find(" /");
  if (slash == 0 || slash == std::string_view::npos || firstLine.back() != '/' ||
      slash + 2 >= firstLine.size()) {
    return {};
  }
  constexpr std::string_view kHyphen = "\u2010";
  std::string headword(trim(firstLine.substr(0, slash), kDictdBlanks));
  for (std::size_t at; (at = headword.find(kHyphen)) != std::string::npos;) {
    headword.replace(at, kHyphen.size(), "-");
  }
  return headword;
}

// Splits a body into its senses: the first line is the headword (with its pronunciation), then
// one sense a line. The headword the first line writes takes the place of the index's.
void splitBody(std::string_view body, DictdEntry& entry) {
  entry.senses.clear();
  std::string written = writtenHeadword(body.substr(0, body.find('\n')));
  if (!written.empty()) entry.headword = std::move(written);
  std::size_t at = body.find('\n');
  while (at != std::string_view::npos && at < body.size()) {
    const std::size_t stop = body.find('\n', at + 1);
    const std::string_view sense = senseText(body.substr(
        at + 1, stop == std::string_view::npos ? std::string_view::npos : stop - at - 1));
    if (!sense.empty()) entry.senses.emplace_back(sense);
    at = stop;
  }
}

}  // namespace

std::vector<std::string> dictdDataPaths(const std::string& indexPath) {
  std::string base = indexPath;
  if (base.size() > 6 && base.compare(base.size() - 6, 6, ".index") == 0)
    base.resize(base.size() - 6);
  return {base + ".dict.dz", base + ".dict"};
}

void readDictd(const std::string& indexPath,
               const std::function<void(const DictdEntry&)>& onEntry) {
  // Entries whose bodies come in the order of the data are read as the index goes; any that come
  // back to an earlier place are kept and read in a second pass, sorted by offset.
  std::unique_ptr<DataWindow> data;
  std::vector<IndexEntry> late;
  std::size_t streamed = 0;
  DictdEntry entry;
  const auto deliver = [&](DataWindow& window, IndexEntry& at) {
    entry.headword = std::move(at.headword);
    entry.line = at.line;
    splitBody(window.body(at, indexPath), entry);
    onEntry(entry);
  };
  readIndex(indexPath, [&](IndexEntry& at) {
    if (!data) data = std::make_unique<DataWindow>(openData(indexPath));
    if (late.empty() && at.offset >= data->start()) {
      ++streamed;
      deliver(*data, at);
    } else {
      late.push_back(std::move(at));
    }
  });
  if (!data) throw ImportError(indexPath + ": no entries");
  data->finish();
  if (late.empty()) return;
  std::stable_sort(late.begin(), late.end(),
                   [](const IndexEntry& a, const IndexEntry& b) { return a.offset < b.offset; });
  DataWindow again(openData(indexPath));
  for (IndexEntry& at : late) deliver(again, at);
  again.finish();
}

}  // namespace zefirano::import
