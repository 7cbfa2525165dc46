// SPDX-License-Identifier: GPL-3.0-or-later
// Going through the lines of a file that may hold a query, at the speed of reading it.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "lookup/linereader.h"
#include "lookup/substringfinder.h"

namespace zefirano {

// Which lines a scan hands on, with the search that finds them.
class ScanFilter {
 public:
  // Every line.
  static ScanFilter everyLine() { return ScanFilter(); }

  // Lines in which text occurs; an empty text passes every line.
  static ScanFilter containing(std::string_view text) {
    ScanFilter filter;
    if (!text.empty()) filter.finder_.emplace(text);
    return filter;
  }

  // Lines that start with text; an empty text passes every line. Later lines start after an LF,
  // so the search looks for LF and text.
  static ScanFilter lineStart(std::string_view text) {
    ScanFilter filter;
    if (!text.empty()) {
      filter.finder_.emplace('\n' + std::string(text));
      filter.lineStartText_ = text;
    }
    return filter;
  }

  // The search of the lines, or null when every line passes.
  const SubstringFinder* finder() const { return finder_ ? &*finder_ : nullptr; }
  bool atLineStart() const { return !lineStartText_.empty(); }
  // The text that lines start with (lineStart only).
  std::string_view lineStartText() const { return lineStartText_; }

 private:
  ScanFilter() = default;

  std::optional<SubstringFinder> finder_;
  std::string lineStartText_;
};

namespace detail {

inline std::size_t lineEnd(std::string_view lines, std::size_t from) {
  const void* lf = std::memchr(lines.data() + from, '\n', lines.size() - from);
  return lf == nullptr ? lines.size()
                       : static_cast<std::size_t>(static_cast<const char*>(lf) - lines.data());
}

inline std::size_t lineStart(std::string_view lines, std::size_t at) {
  const void* lf = ::memrchr(lines.data(), '\n', at);
  return lf == nullptr ? 0
                       : static_cast<std::size_t>(static_cast<const char*>(lf) - lines.data()) + 1;
}

}  // namespace detail

// Hands the non-empty lines of the file that pass filter to visit, in order, with their CRs
// dropped, until visit returns true or the file ends. Empty lines are passed over: no entry
// can match them. A line is handed on exactly as LineReader::readLine would read it.
//
// The buffered lines are searched as a whole for the needle, and only the lines in which it
// occurs are split. A CR inside a line is dropped before the line is read, so it could hide a
// needle from the search: the same search stops at such CRs, and their lines are handed on too.
// It also stops at each Ctrl-Z, which ends the file when it starts a line.
template <class Visit>
void scanLines(LineReader& reader, const ScanFilter& filter, Visit&& visit) {
  std::string scratch;
  const SubstringFinder* finder = filter.finder();
  // Hands on the line that starts at begin; returns true to stop and sets next past the line.
  std::size_t next = 0;
  auto visitLine = [&](std::string_view lines, std::size_t begin) {
    const std::size_t end = detail::lineEnd(lines, begin);
    next = end + 1;
    const std::string_view line = dropCarriageReturns(lines.substr(begin, end - begin), scratch);
    return !line.empty() && visit(line);
  };
  if (finder == nullptr) {
    for (std::string_view lines = reader.takeLines(); !lines.empty(); lines = reader.takeLines()) {
      for (next = 0; next < lines.size();) {
        if (visitLine(lines, next)) return;
      }
    }
    return;
  }
  // The search stops at every Ctrl-Z: the scan tells those that end the file itself.
  for (std::string_view lines = reader.takeLinesWithCtrlZ(); !lines.empty();
       lines = reader.takeLinesWithCtrlZ()) {
    next = 0;
    std::size_t from = 0;
    if (filter.atLineStart()) {
      // The first line starts the buffered lines, with no LF before it.
      const std::string_view text = filter.lineStartText();
      if (lines.substr(0, text.size()) == text) {
        if (visitLine(lines, 0)) return;
        from = next - 1;
      }
    }
    for (;;) {
      const SubstringFinder::Hit hit = finder->findNeedleOrControl(lines, from);
      if (hit.position == SubstringFinder::npos) break;
      if (hit.control && lines[hit.position] == LineReader::kCtrlZ &&
          (hit.position == 0 || lines[hit.position - 1] == '\n')) {
        reader.stopAtCtrlZ();
        return;
      }
      const std::size_t begin = hit.control || !filter.atLineStart()
                                    ? detail::lineStart(lines, hit.position)
                                    : hit.position + 1;
      if (visitLine(lines, begin)) return;
      if (next >= lines.size()) break;
      // Line starts are found by the LF before them.
      from = filter.atLineStart() ? next - 1 : next;
    }
  }
}

}  // namespace zefirano
