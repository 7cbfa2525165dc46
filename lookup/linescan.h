// Going through the lines of a file that may hold a query, at the speed of reading it.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "lookup/linereader.h"
#include "lookup/substringfinder.h"

namespace zefirano {

// Returns true when bytes hold a CR that is not directly followed by an LF (the last byte
// counts as followed by nothing).
bool hasStrayCarriageReturn(std::string_view bytes);

// Which lines a scan hands on.
class ScanFilter {
 public:
  // Every line.
  static ScanFilter everyLine() { return ScanFilter(nullptr, false); }
  // Lines in which the finder's needle occurs.
  static ScanFilter containing(const SubstringFinder& finder) { return ScanFilter(&finder, false); }
  // Lines that start with the needle; the finder's needle is LF followed by that text.
  static ScanFilter lineStart(const SubstringFinder& finder) { return ScanFilter(&finder, true); }

  const SubstringFinder* finder() const { return finder_; }
  bool atLineStart() const { return atLineStart_; }

 private:
  ScanFilter(const SubstringFinder* finder, bool atLineStart)
      : finder_(finder), atLineStart_(atLineStart) {}

  const SubstringFinder* finder_;
  bool atLineStart_;
};

namespace detail {

// Hands on the line that starts at begin; returns visit's answer and sets next past the line.
template <class Visit>
bool visitLineAt(std::string_view lines, std::size_t begin, std::size_t& next, Visit& visit) {
  const void* lf = std::memchr(lines.data() + begin, '\n', lines.size() - begin);
  const std::size_t end =
      lf == nullptr ? lines.size() : static_cast<std::size_t>(static_cast<const char*>(lf) - lines.data());
  next = end + 1;
  std::string_view line = lines.substr(begin, end - begin);
  // Without stray CRs, a CR can only stand right before the LF.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return !line.empty() && visit(line);
}

}  // namespace detail

// Hands the non-empty lines of the file that pass filter to visit, in order, with their CRs
// dropped, until visit returns true or the file ends. Empty lines are passed over: no entry
// can match them. A line is handed on exactly as LineReader::readLine would read it.
//
// The buffered lines are searched for the needle as a whole, and only the lines in which it
// occurs are split. A CR inside a line is dropped before the line is read, so it could hide a
// needle from the search: buffers holding such a CR are gone through line by line instead.
template <class Visit>
void scanLines(LineReader& reader, const ScanFilter& filter, Visit&& visit) {
  std::string scratch;
  const SubstringFinder* finder = filter.finder();
  for (std::string_view lines = reader.takeLines(); !lines.empty(); lines = reader.takeLines()) {
    if (finder == nullptr || hasStrayCarriageReturn(lines)) {
      for (std::size_t begin = 0; begin < lines.size();) {
        const void* lf = std::memchr(lines.data() + begin, '\n', lines.size() - begin);
        const std::size_t end = lf == nullptr ? lines.size()
                                              : static_cast<std::size_t>(static_cast<const char*>(lf) - lines.data());
        const std::string_view line = dropCarriageReturns(lines.substr(begin, end - begin), scratch);
        if (!line.empty() && visit(line)) return;
        begin = end + 1;
      }
      continue;
    }
    std::size_t next = 0;
    if (filter.atLineStart()) {
      // The buffered lines start at a line start; later lines start after an LF.
      const std::string_view text = std::string_view(finder->needle()).substr(1);
      if (lines.substr(0, text.size()) == text && detail::visitLineAt(lines, 0, next, visit)) {
        return;
      }
      for (std::size_t hit = finder->find(lines, next == 0 ? 0 : next - 1);
           hit != SubstringFinder::npos; hit = finder->find(lines, next - 1)) {
        if (detail::visitLineAt(lines, hit + 1, next, visit)) return;
        if (next >= lines.size()) break;
      }
    } else {
      for (std::size_t hit = finder->find(lines); hit != SubstringFinder::npos;
           hit = finder->find(lines, next)) {
        const void* lf = ::memrchr(lines.data(), '\n', hit);
        const std::size_t begin =
            lf == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(lf) - lines.data()) + 1;
        if (detail::visitLineAt(lines, begin, next, visit)) return;
        if (next >= lines.size()) break;
      }
    }
  }
}

}  // namespace zefirano
