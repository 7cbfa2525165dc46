// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/runlookup.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "lookup/dictionaryfile.h"
#include "lookup/ioerror.h"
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

// The searches that let through every line that may hold one of targets as its English part:
// targets that share a beginning of kSharedBeginning bytes or more (HOUSES, HOUSE) are found
// by one search for their common beginning at line starts, others by searches of their own
// (STOOD, STAND), so that each search passes few lines.
std::vector<ScanFilter> filtersFor(const std::vector<std::string_view>& targets) {
  constexpr std::size_t kSharedBeginning = 3;
  std::vector<std::string_view> beginnings;
  for (std::string_view target : targets) {
    bool joined = false;
    for (std::string_view& beginning : beginnings) {
      std::size_t shared = 0;
      while (shared < beginning.size() && shared < target.size() &&
             beginning[shared] == target[shared]) {
        ++shared;
      }
      // A target that is the beginning of another (GO, GOES) joins it whatever its length.
      if (shared >= std::min({kSharedBeginning, beginning.size(), target.size()})) {
        beginning = beginning.substr(0, shared);
        joined = true;
        break;
      }
    }
    if (!joined) beginnings.push_back(target);
  }
  std::vector<ScanFilter> filters;
  for (std::string_view beginning : beginnings) filters.push_back(ScanFilter::lineStart(beginning));
  return filters;
}

// Reads file in one pass for the entries whose English part equals one of targets (best
// first). Returns the index of the best target found, or targets.size(), with its first entry
// joined into entry; stops once the best target is found. The lines of different searches may
// come out of file order, but each target's lines come in order, so that its first entry is
// the one kept.
std::size_t findHeadwords(DictionaryFile& file, const std::vector<std::string_view>& targets,
                          std::vector<char>& buffer, std::string& entry) {
  LineReader reader(file, buffer);
  std::size_t best = targets.size();
  scanLines(reader, filtersFor(targets), [&](std::string_view line) {
    const auto [english, italian] = headwordSplit(line);
    for (std::size_t i = 0; i < best; ++i) {
      if (english == targets[i]) {
        best = i;
        entry = joinEntry(english, italian);
        break;
      }
    }
    return best == 0;
  });
  return best;
}

// Reads file in one pass for the first entry of each of targets; entries[i] is set for each
// target found. Stops once every target is found, or, once the first target is found, when the
// first enough targets are.
void findEveryHeadword(DictionaryFile& file, const std::vector<std::string_view>& targets,
                       std::vector<char>& buffer, std::vector<std::optional<std::string>>& entries,
                       std::size_t enough = 0) {
  LineReader reader(file, buffer);
  std::size_t missing = targets.size();
  std::size_t missingOfEnough = std::min(enough, targets.size());
  if (missing == 0) return;
  scanLines(reader, filtersFor(targets), [&](std::string_view line) {
    const auto [english, italian] = headwordSplit(line);
    for (std::size_t i = 0; i < targets.size(); ++i) {
      if (!entries[i] && english == targets[i]) {
        entries[i] = joinEntry(english, italian);
        --missing;
        if (i < enough) --missingOfEnough;
      }
    }
    return missing == 0 || (enough > 0 && entries[0] && missingOfEnough == 0);
  });
}

// Appends the first entry whose English part equals query; returns once it is found.
void runHeadwordPhase(std::string_view query, const DictionaryFolder& folder,
                      std::vector<char>& buffer, ResultLines& lines, ProgressSink& progress) {
  // An empty query matches lines whose English part is empty: every line is examined then.
  DictionaryFile file(folder.filePath(query));
  std::string entry;
  if (findHeadwords(file, {query}, buffer, entry) == 0) {
    lines.add(entry);
    progress.setPosition(0);
  }
  file.close();
}

// The headwords looked for in the file of one initial, as places in the list of all targets.
struct InitialGroup {
  unsigned char initial;
  std::vector<std::size_t> places;
};

// Opens the file of a candidate's initial; false when there is no such file, which only means
// that the candidate is no word of the dictionary.
bool openCandidateFile(const DictionaryFolder& folder, unsigned char initial,
                       std::optional<DictionaryFile>& file) {
  try {
    file.emplace(folder.filePath(initial));
    return true;
  } catch (const IoError& error) {
    // An initial that no file name can hold (the NUL byte, '/') names no file either.
    if (error.kind() == IoError::Kind::fileNotFound ||
        error.kind() == IoError::Kind::invalidFilename) {
      return false;
    }
    throw;
  }
}

// The headword phase with base forms: appends the entry of the query or, when it has none, that
// of its first candidate base form that has one. Each initial's file is read once, in the order
// of its best target, the query's file first; a file is skipped once a better target is found.
void runBaseFormPhase(std::string_view query, const std::vector<std::string>& candidates,
                      const DictionaryFolder& folder, std::vector<char>& buffer, ResultLines& lines,
                      ProgressSink& progress) {
  std::vector<std::string_view> targets = {query};
  for (const std::string& candidate : candidates) {
    if (!candidate.empty() && candidate != query) targets.push_back(candidate);
  }
  std::vector<InitialGroup> groups;
  for (std::size_t place = 0; place < targets.size(); ++place) {
    const auto initial = static_cast<unsigned char>(targets[place].front());
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const InitialGroup& g) { return g.initial == initial; });
    if (group == groups.end()) group = groups.insert(groups.end(), InitialGroup{initial, {}});
    group->places.push_back(place);
  }
  std::size_t best = targets.size();
  std::string bestEntry;
  for (const InitialGroup& group : groups) {
    // Groups come in the order of their best target: none after this one can do better.
    if (group.places.front() >= best) break;
    std::optional<DictionaryFile> file;
    if (group.places.front() == 0) {
      file.emplace(folder.filePath(query));  // the query's own file must be there
    } else if (!openCandidateFile(folder, group.initial, file)) {
      continue;
    }
    std::vector<std::string_view> wanted;
    for (std::size_t place : group.places) {
      if (place < best) wanted.push_back(targets[place]);
    }
    std::string entry;
    const std::size_t found = findHeadwords(*file, wanted, buffer, entry);
    if (found < wanted.size()) {
      best = group.places[found];
      bestEntry = std::move(entry);
    }
    file->close();
  }
  if (best < targets.size()) {
    lines.add(bestEntry);
    progress.setPosition(0);
  }
}

// The reader's headword phase: the query's own entry, then those of the bases beside it, or the
// bases' entries in its place. The query's file is read first, for the query and every base of
// its initial; the other initials' files then only for the bases still wanted.
void runBaseFormListPhase(std::string_view query, const BaseFormList& list,
                          const DictionaryFolder& folder, std::vector<char>& buffer,
                          ResultLines& lines, ProgressSink& progress) {
  std::vector<std::string_view> targets = {query};
  for (const std::string& base : list.bases) {
    if (!base.empty() && base != query) targets.push_back(base);
  }
  // The places in targets of the bases beside an entry: the first besideEntry of the list.
  std::size_t besideEnd = 1;
  for (std::size_t i = 0; i < list.besideEntry && i < list.bases.size(); ++i) {
    if (!list.bases[i].empty() && list.bases[i] != query) ++besideEnd;
  }
  std::vector<std::optional<std::string>> entries(targets.size());
  const auto initialOf = [](std::string_view text) { return static_cast<unsigned char>(text[0]); };
  const auto readFile = [&](unsigned char initial, std::size_t end, bool queryFile) {
    std::vector<std::size_t> places;
    std::vector<std::string_view> wanted;
    for (std::size_t place = 0; place < end; ++place) {
      if (!entries[place] && initialOf(targets[place]) == initial) {
        places.push_back(place);
        wanted.push_back(targets[place]);
      }
    }
    if (wanted.empty()) return;
    std::optional<DictionaryFile> file;
    if (queryFile) {
      file.emplace(folder.filePath(query));  // the query's own file must be there
    } else if (!openCandidateFile(folder, initial, file)) {
      return;
    }
    // In the query's file, once the query is found only the bases beside it are still wanted:
    // a hit reads no further than before.
    std::size_t beside = 0;
    while (queryFile && beside < places.size() && places[beside] < besideEnd) ++beside;
    std::vector<std::optional<std::string>> found(wanted.size());
    findEveryHeadword(*file, wanted, buffer, found, beside);
    for (std::size_t i = 0; i < wanted.size(); ++i) entries[places[i]] = std::move(found[i]);
    file->close();
  };
  readFile(initialOf(query), targets.size(), true);
  const bool ownEntry = entries[0].has_value();
  const std::size_t end = ownEntry ? besideEnd : targets.size();
  std::vector<unsigned char> done = {initialOf(query)};
  bool anyFound = false;
  for (std::size_t place = 1; place < end; ++place) {
    // Without everyBase, the first base that has an entry ends the search.
    if (!ownEntry && !list.everyBase && anyFound) break;
    const unsigned char initial = initialOf(targets[place]);
    if (std::find(done.begin(), done.end(), initial) == done.end()) {
      readFile(initial, end, false);
      done.push_back(initial);
    }
    anyFound = anyFound || entries[place].has_value();
  }
  bool added = false;
  for (std::size_t place = 0; place < end; ++place) {
    if (!entries[place]) continue;
    lines.add(*entries[place]);
    added = true;
    if (!ownEntry && !list.everyBase) break;
  }
  if (added) progress.setPosition(0);
}

// Appends the sweep's matches in the order of the sweep's files.
void runSweep(std::string_view query, const DictionaryFolder& folder, std::vector<char>& buffer,
              ResultLines& lines, ProgressSink& progress) {
  lines.add(kDivider);
  progress.setPosition(0);
  progress.setMaximum(kSweepProgressMaximum);
  const ScanFilter filter = ScanFilter::containing(query);
  // Returns true when the reading of the current file ends at this line.
  auto examine = [&](std::string_view line) {
    const std::string_view english = TextBefore(line, kSeparator);
    if (CountOccurrences(english, query) > 0) {
      lines.add(joinEntry(english, TextAfter(line, kSeparator)));
    }
    return lines.count() > kLineCap;
  };
  for (unsigned char initial : kSweepInitials) {
    const std::string path = folder.filePath(initial);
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
               ResultLines& lines, ProgressSink& progress, const LookupOptions& options) {
  lines.clear();
  progress.setPosition(0);
  std::vector<char> buffer(options.bufferSize == 0 ? LineReader::kDefaultBufferSize
                                                   : options.bufferSize);
  if (options.baseForms && !query.empty() && options.baseFormList) {
    runBaseFormListPhase(query, options.baseFormList(query), folder, buffer, lines, progress);
  } else if (options.baseForms && !query.empty()) {
    const std::vector<std::string> candidates =
        options.baseFormCandidates ? options.baseFormCandidates(query) : std::vector<std::string>();
    runBaseFormPhase(query, candidates, folder, buffer, lines, progress);
  } else {
    runHeadwordPhase(query, folder, buffer, lines, progress);
  }
  if (sweep) runSweep(query, folder, buffer, lines, progress);
  progress.setPosition(0);
}

std::vector<bool> HaveEntries(const std::vector<std::string>& headwords,
                              const DictionaryFolder& folder) {
  std::vector<bool> have(headwords.size(), false);
  std::vector<char> buffer(LineReader::kDefaultBufferSize);
  std::vector<unsigned char> done;
  for (const std::string& first : headwords) {
    if (first.empty()) continue;
    const auto initial = static_cast<unsigned char>(first[0]);
    if (std::find(done.begin(), done.end(), initial) != done.end()) continue;
    done.push_back(initial);
    std::vector<std::size_t> places;
    std::vector<std::string_view> wanted;
    for (std::size_t i = 0; i < headwords.size(); ++i) {
      if (!headwords[i].empty() && static_cast<unsigned char>(headwords[i][0]) == initial) {
        places.push_back(i);
        wanted.push_back(headwords[i]);
      }
    }
    std::optional<DictionaryFile> file;
    if (!openCandidateFile(folder, initial, file)) continue;
    std::vector<std::optional<std::string>> found(wanted.size());
    findEveryHeadword(*file, wanted, buffer, found);
    file->close();
    for (std::size_t i = 0; i < wanted.size(); ++i) have[places[i]] = found[i].has_value();
  }
  return have;
}

void ForEachHeadword(const DictionaryFolder& folder, unsigned char initial,
                     const std::function<bool(std::string_view english)>& visit) {
  std::optional<DictionaryFile> file;
  if (!openCandidateFile(folder, initial, file)) return;
  std::vector<char> buffer(LineReader::kDefaultBufferSize);
  LineReader reader(*file, buffer);
  scanLines(reader, ScanFilter::everyLine(),
            [&](std::string_view line) { return visit(headwordSplit(line).first); });
  file->close();
}

}  // namespace zefirano
