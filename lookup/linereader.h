// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a dictionary file line by line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zefirano {

class DictionaryFile;

// Reads the lines of one file through a buffer that is reused from file to file.
//
// The rules: a line ends at LF, and a CR directly before the LF belongs to the terminator; any
// other CR is dropped and the line goes on. The bytes after the last LF form the last line. A
// Ctrl-Z at the start of a line ends the file. Reading at the end gives an empty line. Every
// other byte, NUL and bytes above 0x7F included, is a character, and lines have no length limit.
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

  // Reads file through buffer (sized when empty; grown when a line does not fit in it, and to
  // kLargeBufferSize for a file of kLargeFileSize bytes or more when it has the default size).
  LineReader(DictionaryFile& file, std::vector<char>& buffer);

  // Reads the next line, without its terminator and its CRs; empty at the end of the file.
  // The text stays valid until the next call.
  std::string_view readLine();

  // The end test: true when no byte is left or the next byte is a Ctrl-Z (at a line start).
  bool atEnd();

  // Takes the whole lines that are buffered, as raw bytes (CRs kept, LFs included), reading
  // more when no line end is buffered; the last piece of a file may lack its LF. Stops before a
  // Ctrl-Z that starts a line. Empty at the end of the file.
  std::string_view takeLines();

  // The same, but leaves the Ctrl-Z bytes to the caller, which searches the lines anyway: it
  // calls stopAtCtrlZ() when it meets one that starts a line.
  std::string_view takeLinesWithCtrlZ();

  // Ends the file at a Ctrl-Z that starts a line of the lines last taken.
  void stopAtCtrlZ() { stoppedAtCtrlZ_ = true; }

 private:
  // Reads more bytes after those kept; returns false at the end of the file.
  bool fill();

  // Takes the buffered whole lines, Ctrl-Z bytes and all.
  std::string_view takeRawLines();

  DictionaryFile& file_;
  std::vector<char>& buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool endOfData_ = false;
  bool stoppedAtCtrlZ_ = false;
  std::string line_;
};

// Returns line without its CRs, using scratch when there are any.
std::string_view dropCarriageReturns(std::string_view line, std::string& scratch);

}  // namespace zefirano
