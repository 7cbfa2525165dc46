// SPDX-License-Identifier: GPL-3.0-or-later
// Going through the lines of a file that may hold a query, at the speed of reading it.
#pragma once

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// How the scan of a piece of buffered lines ended.
enum class ChunkEnd { kGoOn, kStopped, kCtrlZ };

// Hands the lines of one piece of buffered lines (whole lines, as LineReader::takeLinesWithCtrlZ
// gives them) that pass filter, which has a search, to visit, in order; see scanLines.
template <class Visit>
ChunkEnd scanChunk(std::string_view lines, const ScanFilter& filter, Visit& visit,
                   std::string& scratch) {
  const SubstringFinder& finder = *filter.finder();
  // Hands on the line that starts at begin; returns true to stop and sets next past the line.
  std::size_t next = 0;
  auto visitLine = [&](std::size_t begin) {
    const std::size_t end = detail::lineEnd(lines, begin);
    next = end + 1;
    const std::string_view line = dropCarriageReturns(lines.substr(begin, end - begin), scratch);
    return !line.empty() && visit(line);
  };
  std::size_t from = 0;
  if (filter.atLineStart()) {
    // The first line starts the buffered lines, with no LF before it.
    const std::string_view text = filter.lineStartText();
    if (lines.substr(0, text.size()) == text) {
      if (visitLine(0)) return ChunkEnd::kStopped;
      from = next - 1;
    }
  }
  for (;;) {
    const SubstringFinder::Hit hit = finder.findNeedleOrControl(lines, from);
    if (hit.position == SubstringFinder::npos) return ChunkEnd::kGoOn;
    if (hit.control && lines[hit.position] == LineReader::kCtrlZ &&
        (hit.position == 0 || lines[hit.position - 1] == '\n')) {
      return ChunkEnd::kCtrlZ;
    }
    const std::size_t begin = hit.control || !filter.atLineStart()
                                  ? detail::lineStart(lines, hit.position)
                                  : hit.position + 1;
    if (visitLine(begin)) return ChunkEnd::kStopped;
    if (next >= lines.size()) return ChunkEnd::kGoOn;
    // Line starts are found by the LF before them.
    from = filter.atLineStart() ? next - 1 : next;
  }
}

// Hands the non-empty lines of the file that pass one of filters to visit, with their CRs
// dropped, until visit returns true or the file ends. Empty lines are passed over: no entry
// can match them. A line is handed on exactly as LineReader::readLine would read it.
//
// The file is read once. Each piece of buffered lines is searched as a whole for each filter's
// needle in turn, and only the lines in which one occurs are split: the lines of one filter
// come in order, those of several filters in the order of the filters within a piece, and a
// line that passes several filters comes once for each. A CR inside a line is dropped before
// the line is read, so it could hide a needle from the search: the same search stops at such
// CRs, and their lines are handed on too. It also stops at each Ctrl-Z, which ends the file
// when it starts a line.
template <class Visit>
void scanLines(LineReader& reader, const std::vector<ScanFilter>& filters, Visit&& visit) {
  std::string scratch;
  const bool everyLine = std::any_of(filters.begin(), filters.end(),
                                     [](const ScanFilter& f) { return f.finder() == nullptr; });
  if (everyLine) {
    for (std::string_view lines = reader.takeLines(); !lines.empty(); lines = reader.takeLines()) {
      for (std::size_t next = 0; next < lines.size();) {
        const std::size_t end = detail::lineEnd(lines, next);
        const std::string_view line = dropCarriageReturns(lines.substr(next, end - next), scratch);
        next = end + 1;
        if (!line.empty() && visit(line)) return;
      }
    }
    return;
  }
  // The search stops at every Ctrl-Z: the scan tells those that end the file itself.
  for (std::string_view lines = reader.takeLinesWithCtrlZ(); !lines.empty();
       lines = reader.takeLinesWithCtrlZ()) {
    bool stopped = false;
    for (const ScanFilter& filter : filters) {
      const ChunkEnd end = scanChunk(lines, filter, visit, scratch);
      if (end == ChunkEnd::kCtrlZ) {
        // Every filter's search meets the same Ctrl-Z, each after its own lines before it.
        reader.stopAtCtrlZ();
        stopped = true;
      } else if (end == ChunkEnd::kStopped) {
        return;
      }
    }
    if (stopped) return;
  }
}

// The same with one filter.
template <class Visit>
void scanLines(LineReader& reader, const ScanFilter& filter, Visit&& visit) {
  scanLines(reader, std::vector<ScanFilter>{filter}, visit);
}

}  // namespace zefirano
