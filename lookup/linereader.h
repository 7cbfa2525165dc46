// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a dictionary file line by line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/filemapping.h"

namespace zefirano {

class DictionaryFile;

// How the bytes of a file reach the reader.
enum class ReadMethod {
  // read(2) into a buffer that is reused from file to file: the kernel copies every byte.
  kCopy,
  // The file mapped in windows of bounded size, its pages populated at once: no copy.
  kMap,
};

// How a LineReader reads.
struct ReadOptions {
  // The longest line read, in bytes between its start and its LF (or the end of the file), its
  // CRs included; a longer one is refused with IoError lineTooLong.
  static constexpr std::size_t kMaxLineLength = std::size_t{64} << 20;
  // Large enough for few system calls, small enough to keep the resident memory low.
  static constexpr std::size_t kDefaultWindowSize = std::size_t{1} << 20;

  // Mapped pages are slower to search on the machines of this project than a buffer that
  // read(2) has just filled, and with two threads each window dropped costs both processors a
  // flush of their address translations: read(2) measured faster for the sweep, mapping for
  // one large file (lookup_bench's BM_SweepReading and BM_HeadwordMissReading compare them).
  ReadMethod method = ReadMethod::kCopy;
  // The size of a mapped window, rounded up to whole pages. A line that crosses a window's end
  // is mapped anew from its start, in a window as large as needed.
  std::size_t windowSize = kDefaultWindowSize;
  std::size_t maxLineLength = kMaxLineLength;
};

// Reads the lines of one file.
//
// The rules: a line ends at LF, and a CR directly before the LF belongs to the terminator; any
// other CR is dropped and the line goes on. The bytes after the last LF form the last line. A
// Ctrl-Z at the start of a line ends the file. Reading at the end gives an empty line. Every
// other byte, NUL and bytes above 0x7F included, is a character. A line longer than
// ReadOptions::maxLineLength is refused with IoError lineTooLong when the reader comes to it;
// the lines before it are read as usual.
//
// Memory: by copy, the buffer; mapped, one window, or for a line longer than a window about
// twice the line (and never much more than the longest line taken).
class LineReader {
 public:
  // Large enough to read fast, small enough to stay in the processor's cache and to cost few
  // page faults in a short-lived process.
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;
  static constexpr char kCtrlZ = '\x1A';

  // Large files are read in larger blocks: fewer, larger copies. Small files keep the default
  // buffer, whose pages are fewer to fault in (a fresh page costs about as much as copying it).
  static constexpr std::size_t kLargeBufferSize = 256 * 1024;
  static constexpr std::size_t kLargeFileSize = 2 * kLargeBufferSize;

  // Reads file by copy through buffer (sized when empty; grown to kLargeBufferSize for a file
  // of kLargeFileSize bytes or more when it has the default size). A line that does not fit in
  // the buffer is mapped, and so is the rest of the file after it.
  LineReader(DictionaryFile& file, std::vector<char>& buffer);

  // Reads file as options say; buffer serves the copy method only.
  LineReader(DictionaryFile& file, std::vector<char>& buffer, const ReadOptions& options);

  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads the next line, without its terminator and its CRs; empty at the end of the file.
  // The text stays valid until the next call.
  std::string_view readLine();

  // The end test: true when no byte is left or the next byte is a Ctrl-Z (at a line start).
  bool atEnd();

  // Takes the whole lines that are at hand, as raw bytes (CRs kept, LFs included), reading
  // more when no line end is at hand; the last piece of a file may lack its LF. Stops before a
  // Ctrl-Z that starts a line. Empty at the end of the file.
  std::string_view takeLines();

  // The same, but leaves the Ctrl-Z bytes to the caller, which searches the lines anyway: it
  // calls stopAtCtrlZ() when it meets one that starts a line.
  std::string_view takeLinesWithCtrlZ();

  // Ends the file at a Ctrl-Z that starts a line of the lines last taken.
  void stopAtCtrlZ() { stoppedAtCtrlZ_ = true; }

  // To be called once the caller is done with the lines taken: throws IoError fileTruncated
  // when the file was cut short while it was mapped (the lines taken may then hold zeros in
  // place of the lost bytes, and must not be used).
  void finish() const;

  // The other changes of a file while it is read are found where the reading meets them: the
  // reading ends with IoError fileTruncated when the file ends before the size it had when it
  // was opened, fileChanged when it holds more; the line at hand is then never given out as a
  // whole line.

 private:
  // Brings in more bytes after those not yet taken; returns false at the end of the file.
  bool more();
  bool readMore();
  bool mapMore();

  // Throws lineTooLong.
  [[noreturn]] void refuseLongLine() const;

  // Throws fileTruncated when a page of the live mapping was lost.
  void checkFault() const;

  // At the end of the bytes the reading goes by: throws fileTruncated or fileChanged when the
  // file's size is no longer the one it had.
  void checkSizeAtEnd() const;

  // Takes the whole lines at hand, Ctrl-Z bytes and all.
  std::string_view takeRawLines();

  // Where the lines from begin_ to stop (just past an LF) are to be cut before the first of
  // them that is too long; stop when none is. Throws when the first line is the long one.
  std::size_t cutBeforeLongLine(std::size_t stop) const;

  DictionaryFile& file_;
  std::vector<char>& buffer_;
  bool mapped_ = false;
  std::size_t windowSize_ = ReadOptions::kDefaultWindowSize;
  std::size_t maxLineLength_ = ReadOptions::kMaxLineLength;
  std::uint64_t fileSize_ = 0;
  FileMapping mapping_;
  // The bytes at hand: data_[begin_, end_) are not taken yet; data_[0] is the file's byte at
  // dataOffset_.
  const char* data_ = nullptr;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t dataOffset_ = 0;
  bool endOfData_ = false;
  bool stoppedAtCtrlZ_ = false;
  std::string line_;
};

// Returns line without its CRs, using scratch when there are any.
std::string_view dropCarriageReturns(std::string_view line, std::string& scratch);

}  // namespace zefirano
