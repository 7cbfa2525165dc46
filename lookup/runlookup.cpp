// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/runlookup.h"

#include <string>
#include <vector>

#include "lookup/dictionaryfile.h"
#include "lookup/linereader.h"
#include "lookup/linescan.h"
#include "lookup/substringfinder.h"
#include "text/stringroutines.h"

namespace zefirano {
namespace {

std::string joinEntry(std::string_view english, std::string_view italian) {
  std::string line;
  line.reserve(english.size() + kSeparator.size() + italian.size());
  line.append(english).append(kSeparator).append(italian);
  return line;
}

// Appends the first entry whose English part equals query; returns once it is found.
void runHeadwordPhase(std::string_view query, const DictionaryFolder& folder,
                      std::vector<char>& buffer, ResultLines& lines, ProgressSink& progress) {
  DictionaryFile file(folder.filePath(query.substr(0, 1)));
  LineReader reader(file, buffer);
  // A line can only match when it starts with the query; an empty query matches lines whose
  // English part is empty, so every line is examined then.
  const std::string needle = '\n' + std::string(query);
  const SubstringFinder finder(needle);
  const ScanFilter filter = query.empty() ? ScanFilter::everyLine() : ScanFilter::lineStart(finder);
  scanLines(reader, filter, [&](std::string_view line) {
    const auto [english, italian] = headwordSplit(line);
    if (english != query) return false;
    lines.add(joinEntry(english, italian));
    progress.setPosition(0);
    return true;
  });
  file.close();
}

// Appends the sweep's matches in the order of the sweep's files.
void runSweep(std::string_view query, const DictionaryFolder& folder, std::vector<char>& buffer,
              ResultLines& lines, ProgressSink& progress) {
  lines.add(kDivider);
  progress.setPosition(0);
  progress.setMaximum(kSweepProgressMaximum);
  const SubstringFinder finder(query.empty() ? std::string_view(" ") : query);
  const ScanFilter filter =
      query.empty() ? ScanFilter::everyLine() : ScanFilter::containing(finder);
  // Returns true when the reading of the current file ends at this line.
  auto examine = [&](std::string_view line) {
    const std::string_view english = TextBefore(line, kSeparator);
    if (CountOccurrences(english, query) > 0) {
      lines.add(joinEntry(english, TextAfter(line, kSeparator)));
    }
    return lines.count() > kLineCap;
  };
  for (unsigned char initial : kSweepInitials) {
    const std::string path =
        folder.filePath(std::string_view(reinterpret_cast<char*>(&initial), 1));
    progress.setPosition(progress.position() + 1);
    DictionaryFile file(path);
    LineReader reader(file, buffer);
    if (lines.count() > kLineCap) {
      // The cap is tested after each line: with the list already full, the first line of every
      // later file is still examined, and appended when it matches.
      examine(reader.readLine());
    } else {
      scanLines(reader, filter, examine);
    }
    file.close();
  }
  lines.sweepEnded();
}

}  // namespace

std::pair<std::string_view, std::string_view> headwordSplit(std::string_view line) {
  const std::size_t equals = line.rfind('=');
  if (equals == std::string_view::npos) {
    return {std::string_view(), line.size() >= 2 ? line.substr(2) : std::string_view()};
  }
  const std::string_view english = equals >= 3 ? line.substr(0, equals - 2) : std::string_view();
  const std::string_view italian =
      equals + 2 <= line.size() ? line.substr(equals + 2) : std::string_view();
  return {english, italian};
}

void RunLookup(std::string_view query, bool sweep, const DictionaryFolder& folder,
               ResultLines& lines, ProgressSink& progress, std::size_t bufferSize) {
  LookupOptions options;
  options.bufferSize = bufferSize;
  RunLookup(query, sweep, folder, lines, progress, options);
}

void RunLookup(std::string_view query, bool sweep, const DictionaryFolder& folder,
               ResultLines& lines, ProgressSink& progress, const LookupOptions& options) {
  lines.clear();
  progress.setPosition(0);
  std::vector<char> buffer(options.bufferSize == 0 ? LineReader::kDefaultBufferSize
                                                   : options.bufferSize);
  runHeadwordPhase(query, folder, buffer, lines, progress);
  if (sweep) runSweep(query, folder, buffer, lines, progress);
  progress.setPosition(0);
}

}  // namespace zefirano
