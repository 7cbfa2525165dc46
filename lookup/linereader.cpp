// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/linereader.h"

#include <cstring>

#include "lookup/dictionaryfile.h"

namespace zefirano {

LineReader::LineReader(DictionaryFile& file, std::vector<char>& buffer)
    : file_(file), buffer_(buffer) {
  if (buffer_.empty()) buffer_.resize(kDefaultBufferSize);
  // A buffer smaller than the default was asked for and is kept as it is.
  if (file.size() >= kLargeFileSize && buffer_.size() >= kDefaultBufferSize &&
      buffer_.size() < kLargeBufferSize) {
    buffer_.resize(kLargeBufferSize);
  }
}

bool LineReader::fill() {
  if (endOfData_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const std::size_t n = file_.read(buffer_.data() + end_, buffer_.size() - end_);
  if (n == 0) {
    endOfData_ = true;
    return false;
  }
  end_ += n;
  return true;
}

bool LineReader::atEnd() {
  if (stoppedAtCtrlZ_) return true;
  if (begin_ == end_ && !fill()) return true;
  if (buffer_[begin_] == kCtrlZ) {
    stoppedAtCtrlZ_ = true;
    return true;
  }
  return false;
}

std::string_view LineReader::readLine() {
  if (atEnd()) return {};
  std::size_t searched = begin_;
  for (;;) {
    const char* data = buffer_.data();
    const void* lf = std::memchr(data + searched, '\n', end_ - searched);
    if (lf != nullptr) {
      const auto stop = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
      const std::string_view raw(data + begin_, stop - begin_);
      begin_ = stop + 1;
      return dropCarriageReturns(raw, line_);
    }
    searched = end_ - begin_;  // where the search goes on once fill() has moved the bytes
    if (!fill()) {
      const std::string_view raw(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      return dropCarriageReturns(raw, line_);
    }
  }
}

std::string_view LineReader::takeLinesWithCtrlZ() {
  return takeRawLines();
}

std::string_view LineReader::takeLines() {
  std::string_view lines = takeRawLines();
  // A Ctrl-Z that starts a line ends the file there.
  for (std::size_t from = 0; from < lines.size();) {
    const void* z = std::memchr(lines.data() + from, kCtrlZ, lines.size() - from);
    if (z == nullptr) break;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(z) - lines.data());
    if (at == 0 || lines[at - 1] == '\n') {
      lines = lines.substr(0, at);
      stoppedAtCtrlZ_ = true;
      break;
    }
    from = at + 1;
  }
  return lines;
}

std::string_view LineReader::takeRawLines() {
  if (atEnd()) return {};
  std::size_t stop = 0;
  for (;;) {
    const char* data = buffer_.data();
    const void* lf = ::memrchr(data + begin_, '\n', end_ - begin_);
    if (lf != nullptr) {
      stop = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
      break;
    }
    // fill() may move the buffered bytes: the end is taken after it.
    if (!fill()) {
      stop = end_;
      break;
    }
  }
  const std::string_view lines(buffer_.data() + begin_, stop - begin_);
  begin_ = stop;
  return lines;
}

std::string_view dropCarriageReturns(std::string_view line, std::string& scratch) {
  if (line.find('\r') == std::string_view::npos) return line;
  scratch.clear();
  for (char c : line) {
    if (c != '\r') scratch += c;
  }
  return scratch;
}

}  // namespace zefirano
