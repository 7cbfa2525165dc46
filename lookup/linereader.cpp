// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/linereader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "lookup/dictionaryfile.h"
#include "lookup/ioerror.h"

namespace zefirano {

LineReader::LineReader(DictionaryFile& file, std::vector<char>& buffer)
    : LineReader(file, buffer, ReadOptions{ReadMethod::kCopy}) {}

LineReader::LineReader(DictionaryFile& file, std::vector<char>& buffer, const ReadOptions& options)
    : file_(file),
      buffer_(buffer),
      mapped_(options.method == ReadMethod::kMap),
      windowSize_(std::max(options.windowSize, FileMapping::pageSize())),
      maxLineLength_(options.maxLineLength),
      fileSize_(file.size()) {
  const std::size_t page = FileMapping::pageSize();
  windowSize_ = (windowSize_ + page - 1) / page * page;
  if (!mapped_) {
    if (buffer_.empty()) buffer_.resize(kDefaultBufferSize);
    // A buffer smaller than the default was asked for and is kept as it is.
    if (file.size() >= kLargeFileSize && buffer_.size() >= kDefaultBufferSize &&
        buffer_.size() < kLargeBufferSize) {
      buffer_.resize(kLargeBufferSize);
    }
    data_ = buffer_.data();
  }
}

bool LineReader::more() {
  if (endOfData_) return false;
  return mapped_ ? mapMore() : readMore();
}

bool LineReader::readMore() {
  const std::size_t unread = end_ - begin_;
  if (unread == buffer_.size()) {
    // A line longer than the buffer: growing the buffer would hold the line two or three times
    // over while it is copied. It is mapped instead, from its start, and so is the rest.
    mapped_ = true;
    return mapMore();
  }
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, unread);
    dataOffset_ += begin_;
    end_ = unread;
    begin_ = 0;
  }
  const std::size_t n = file_.read(buffer_.data() + end_, buffer_.size() - end_);
  if (n == 0) {
    // The file ended before the size it had when it was opened: the bytes after were cut off
    // meanwhile, and the last line read may be the start of a longer one.
    if (dataOffset_ + end_ < fileSize_) throw IoError(IoError::Kind::kFileTruncated, file_.path());
    endOfData_ = true;
    return false;
  }
  end_ += n;
  // The file holds more than when it was opened: someone is writing it, maybe the very line
  // at hand. Every byte read stays within the size at the start, so that a line longer than the
  // buffer is mapped whole.
  if (dataOffset_ + end_ > fileSize_) throw IoError(IoError::Kind::kFileChanged, file_.path());
  return true;
}

void LineReader::checkSizeAtEnd() const {
  const std::size_t now = file_.currentSize();
  if (now < fileSize_) throw IoError(IoError::Kind::kFileTruncated, file_.path());
  if (now > fileSize_) throw IoError(IoError::Kind::kFileChanged, file_.path());
}

bool LineReader::mapMore() {
  // The window at hand has been searched whole: a fault in it spoils what was taken.
  finish();
  const std::uint64_t start = dataOffset_ + begin_;  // the first byte not taken
  if (dataOffset_ + end_ >= fileSize_) {
    // The size the reading went by must still be the file's: the last line may lack its end.
    checkSizeAtEnd();
    endOfData_ = true;
    return false;
  }
  const std::size_t page = FileMapping::pageSize();
  const std::uint64_t windowStart = start / page * page;
  const auto kept = static_cast<std::size_t>(dataOffset_ + end_ - windowStart);
  // A window at least twice what is kept, so that a long line costs few mappings; no more than
  // it takes to tell that a line is too long.
  std::size_t size = std::max(windowSize_, 2 * kept);
  size = std::min(size, static_cast<std::size_t>(start - windowStart) + maxLineLength_ + page);
  const std::uint64_t rest = fileSize_ - windowStart;
  // The last bit of a file goes with the window before it rather than in one of its own.
  if (rest <= size + windowSize_ / 4) size = static_cast<std::size_t>(rest);
  if (!mapping_.map(file_.descriptor(), static_cast<off_t>(windowStart), size)) {
    throw IoError::fromHostError(errno, file_.path());
  }
  data_ = mapping_.data();
  dataOffset_ = windowStart;
  begin_ = static_cast<std::size_t>(start - windowStart);
  end_ = size;
  return true;
}

void LineReader::checkFault() const {
  // The thread's fault flag belongs to the live mapping, which is this reader's.
  if (mapping_.data() != nullptr && FileMapping::faulted()) {
    throw IoError(IoError::Kind::kFileTruncated, file_.path());
  }
}

void LineReader::finish() const {
  checkFault();
  // A file cut inside the last page of a window leaves that page mapped, zeros past the new
  // end, with no fault: every byte taken must still lie within the file.
  if (mapping_.data() != nullptr && file_.currentSize() < dataOffset_ + begin_) {
    throw IoError(IoError::Kind::kFileTruncated, file_.path());
  }
}

void LineReader::refuseLongLine() const {
  throw IoError(IoError::Kind::kLineTooLong, file_.path());
}

bool LineReader::atEnd() {
  if (stoppedAtCtrlZ_) return true;
  if (begin_ == end_ && !more()) return true;
  if (data_[begin_] == kCtrlZ) {
    stoppedAtCtrlZ_ = true;
    return true;
  }
  return false;
}

std::string_view LineReader::readLine() {
  if (atEnd()) return {};
  std::size_t searched = 0;  // from begin_: more() may move the bytes
  for (;;) {
    const void* lf = std::memchr(data_ + begin_ + searched, '\n', end_ - begin_ - searched);
    if (lf != nullptr) {
      const auto stop = static_cast<std::size_t>(static_cast<const char*>(lf) - data_);
      if (stop - begin_ > maxLineLength_) refuseLongLine();
      const std::string_view raw(data_ + begin_, stop - begin_);
      begin_ = stop + 1;
      checkFault();
      return dropCarriageReturns(raw, line_);
    }
    searched = end_ - begin_;
    if (searched > maxLineLength_) refuseLongLine();
    if (!more()) {
      const std::string_view raw(data_ + begin_, end_ - begin_);
      begin_ = end_;
      checkFault();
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

std::size_t LineReader::cutBeforeLongLine(std::size_t stop) const {
  if (stop - begin_ <= maxLineLength_) return stop;
  for (std::size_t lineStart = begin_; lineStart < stop;) {
    const auto* lf =
        static_cast<const char*>(std::memchr(data_ + lineStart, '\n', stop - lineStart));
    const auto lineEnd = static_cast<std::size_t>(lf - data_);  // stop ends with an LF
    if (lineEnd - lineStart > maxLineLength_) {
      if (lineStart == begin_) refuseLongLine();
      return lineStart;
    }
    lineStart = lineEnd + 1;
  }
  return stop;
}

std::string_view LineReader::takeRawLines() {
  if (atEnd()) return {};
  std::size_t stop = 0;
  for (;;) {
    const void* lf = ::memrchr(data_ + begin_, '\n', end_ - begin_);
    if (lf != nullptr) {
      stop = cutBeforeLongLine(static_cast<std::size_t>(static_cast<const char*>(lf) - data_) + 1);
      break;
    }
    if (end_ - begin_ > maxLineLength_) refuseLongLine();
    // more() may move the bytes: the end is taken after it.
    if (!more()) {
      stop = end_;
      break;
    }
  }
  const std::string_view lines(data_ + begin_, stop - begin_);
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
