// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/runlookup.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "lookup/dictionaryfile.h"
#include "lookup/ioerror.h"
#include "lookup/linereader.h"
#include "lookup/linescan.h"
#include "lookup/substringfinder.h"
#include "text/stringroutines.h"

namespace zefirano {
namespace {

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

// Reads file in one pass for the first entry of each of targets; entries[i] is set for each
// target found. Stops once every target is found, or, once the first target is found, when the
// first enough targets are.
void findEveryHeadword(DictionaryFile& file, const std::vector<std::string_view>& targets,
                       const ReadOptions& reading, std::vector<char>& buffer,
                       std::vector<std::optional<std::string>>& entries, std::size_t enough = 0) {
  LineReader reader(file, buffer, reading);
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
  reader.finish();
}

// Appends the first entry whose English part equals query; returns once it is found.
void runHeadwordPhase(std::string_view query, const DictionaryFolder& folder,
                      const ReadOptions& reading, std::vector<char>& buffer, ResultLines& lines,
                      ProgressSink& progress, LookupOutcome& outcome) {
  // An empty query matches lines whose English part is empty: every line is examined then.
  DictionaryFile file(folder.filePath(query));
  std::vector<std::optional<std::string>> entry(1);
  findEveryHeadword(file, {query}, reading, buffer, entry);
  if (entry[0]) {
    lines.add(*entry[0]);
    outcome.headwords.push_back({std::string(query), HeadwordRoute::kExact});
    progress.setPosition(0);
  }
  file.close();
}

// Opens the file of a base's initial; false when there is no such file, which only means that
// the base is no word of the dictionary.
bool openCandidateFile(const DictionaryFolder& folder, unsigned char initial,
                       std::optional<DictionaryFile>& file) {
  try {
    file.emplace(folder.filePath(initial));
    return true;
  } catch (const IoError& error) {
    // An initial that no file name can hold (the NUL byte, '/') names no file either.
    if (error.kind() == IoError::Kind::kFileNotFound ||
        error.kind() == IoError::Kind::kInvalidFilename) {
      return false;
    }
    throw;
  }
}

unsigned char initialOf(std::string_view text) {
  return static_cast<unsigned char>(text[0]);
}

// Headwords looked for by initial, each initial's file read once for all the headwords of that
// initial that are still wanted.
class HeadwordsByInitial {
 public:
  HeadwordsByInitial(const std::vector<std::string_view>& targets, const DictionaryFolder& folder,
                     const ReadOptions& reading, std::vector<char>& buffer)
      : targets_(targets),
        folder_(folder),
        reading_(reading),
        buffer_(buffer),
        entries_(targets.size()) {}

  // Reads the file of initial, unless it was read before, for the targets of that initial
  // among the first end. The first enough places, when found with place 0, end the reading
  // early. mustExist: the file's absence is an error, not the absence of the headwords.
  void read(unsigned char initial, std::size_t end, std::size_t enough = 0,
            bool mustExist = false) {
    if (std::find(done_.begin(), done_.end(), initial) != done_.end()) return;
    done_.push_back(initial);
    std::vector<std::size_t> places;
    std::vector<std::string_view> wanted;
    for (std::size_t place = 0; place < end && place < targets_.size(); ++place) {
      if (!entries_[place] && !targets_[place].empty() && initialOf(targets_[place]) == initial) {
        places.push_back(place);
        wanted.push_back(targets_[place]);
      }
    }
    if (wanted.empty()) return;
    std::optional<DictionaryFile> file;
    if (mustExist) {
      file.emplace(folder_.filePath(initial));
    } else if (!openCandidateFile(folder_, initial, file)) {
      return;
    }
    std::size_t inEnough = 0;
    while (inEnough < places.size() && places[inEnough] < enough) ++inEnough;
    std::vector<std::optional<std::string>> found(wanted.size());
    findEveryHeadword(*file, wanted, reading_, buffer_, found, inEnough);
    for (std::size_t i = 0; i < wanted.size(); ++i) entries_[places[i]] = std::move(found[i]);
    file->close();
  }

  // The entry found for the target at place, if any.
  const std::optional<std::string>& entry(std::size_t place) const { return entries_[place]; }

 private:
  const std::vector<std::string_view>& targets_;
  const DictionaryFolder& folder_;
  const ReadOptions& reading_;
  std::vector<char>& buffer_;
  std::vector<std::optional<std::string>> entries_;
  std::vector<unsigned char> done_;
};

// The headword phase of the reader's lookup: the entries of the phrases, the query's own, then
// those of the bases beside it, or the bases' entries in its place. The query's file is read
// first, for the query, the phrases and every base of its initial; the other initials' files
// then only for the phrases and bases still wanted.
void runReaderPhase(std::string_view query, const std::vector<std::string>& phrases,
                    const BaseFormList& list, const DictionaryFolder& folder,
                    const ReadOptions& reading, std::vector<char>& buffer, ResultLines& lines,
                    ProgressSink& progress, LookupOutcome& outcome) {
  // The places in targets: the query, the bases beside its entry, the phrases, the other bases.
  std::vector<std::string_view> targets = {query};
  std::size_t listed = 0;
  for (; listed < list.besideEntry && listed < list.bases.size(); ++listed) {
    const std::string& base = list.bases[listed];
    if (!base.empty() && base != query) targets.push_back(base);
  }
  const std::size_t besideEnd = targets.size();
  const auto known = [&](std::string_view phrase) {
    return std::find(targets.begin(), targets.end(), phrase) != targets.end() ||
           std::find(list.bases.begin(), list.bases.end(), phrase) != list.bases.end();
  };
  for (const std::string& phrase : phrases) {
    if (!phrase.empty() && !known(phrase)) targets.push_back(phrase);
  }
  const std::size_t phraseEnd = targets.size();
  for (; listed < list.bases.size(); ++listed) {
    const std::string& base = list.bases[listed];
    if (!base.empty() && base != query) targets.push_back(base);
  }
  const auto isPhrase = [&](std::size_t place) { return place >= besideEnd && place < phraseEnd; };

  HeadwordsByInitial headwords(targets, folder, reading, buffer);
  // In the query's file, once the query is found only the bases beside it and the phrases are
  // still wanted: without phrases, a hit reads no further than the plain lookup.
  headwords.read(initialOf(query), targets.size(), phraseEnd, true);
  const bool ownEntry = headwords.entry(0).has_value();
  const std::size_t end = ownEntry ? phraseEnd : targets.size();
  for (std::size_t place = besideEnd; place < phraseEnd; ++place) {
    headwords.read(initialOf(targets[place]), end);
  }
  bool anyFound = false;
  for (std::size_t place = 1; place < end; ++place) {
    if (isPhrase(place)) continue;
    // Without everyBase, the first base that has an entry ends the search.
    if (!ownEntry && !list.everyBase && anyFound) break;
    headwords.read(initialOf(targets[place]), end);
    anyFound = anyFound || headwords.entry(place).has_value();
  }

  const auto show = [&](std::size_t place, HeadwordRoute route) {
    if (!headwords.entry(place)) return false;
    lines.add(*headwords.entry(place));
    outcome.headwords.push_back({std::string(targets[place]), route});
    return true;
  };
  bool added = false;
  for (std::size_t place = besideEnd; place < phraseEnd; ++place) {
    added = show(place, HeadwordRoute::kPhrase) || added;
  }
  for (std::size_t place = 0; place < end; ++place) {
    if (isPhrase(place)) continue;
    if (!show(place, place == 0 ? HeadwordRoute::kExact : HeadwordRoute::kBaseForm)) continue;
    added = true;
    if (!ownEntry && !list.everyBase) break;
  }
  if (added) progress.setPosition(0);
}

// The most matches that the line cap lets one file add: the list holds at least the divider
// when a file begins, and every line appended counts once or more.
constexpr std::size_t kMostMatchesPerFile = kLineCap + 1;

// The result line of an entry, as far as the list keeps it: its first `kept` bytes.
void joinKept(std::string_view english, std::string_view italian, std::size_t kept,
              std::string& line) {
  line.clear();
  line.append(english.substr(0, kept));
  if (line.size() < kept) line.append(kSeparator.substr(0, kept - line.size()));
  if (line.size() < kept) line.append(italian.substr(0, kept - line.size()));
}

// A result line as gathered: cut to what the list keeps, and its whole length.
struct GatheredLine {
  std::string text;
  std::size_t length = 0;
};

// Appends a gathered or read result line to lines, cut when it was.
void addLine(ResultLines& lines, std::string_view text, std::size_t length) {
  if (text.size() < length) {
    lines.addCut(text, length);
  } else {
    lines.add(text);
  }
}

// What the reading of one file of the sweep gathered.
struct FileMatches {
  std::vector<GatheredLine> lines;  // result lines, in the file's order
  std::size_t bytes = 0;            // the bytes of their texts
  bool firstLineMatches = false;    // lines.front() comes from the file's first line
  // The matches would take more than the workers may hold: nothing is kept, and the file is
  // read again when its turn comes.
  bool readInTurn = false;
  // The error that ended the reading, by where it stands: before any line of the file (the
  // open, the first line, a file cut short or changed while read: none of its lines can be
  // trusted); after the lines gathered, which counts only when the cap has not ended the
  // reading before it; at the close, which counts always.
  std::exception_ptr errorBefore;
  std::exception_ptr errorAfter;
  std::exception_ptr errorAtClose;
};

// What the workers of a sweep share about the lines they hold.
struct HeldLines {
  std::size_t kept;                   // the longest line the list keeps
  std::size_t limit;                  // the most bytes the workers may hold
  std::atomic<std::size_t> bytes{0};  // the bytes they hold
};

// Reads the file at path for the sweep, gathering its matches, each cut to held.kept bytes,
// while the bytes all workers hold stay within held.limit; never throws. Runs on a worker.
void gatherMatches(std::string_view query, const ScanFilter& filter, const std::string& path,
                   const ReadOptions& reading, HeldLines& held, std::vector<char>& buffer,
                   FileMatches& matches) {
  const auto dropAll = [&] {
    held.bytes -= matches.bytes;
    matches.lines.clear();
    matches.bytes = 0;
  };
  // Returns true once the file has given all that the cap can take, or more than may be held.
  auto examine = [&](std::string_view line) {
    const std::string_view english = TextBefore(line, kSeparator);
    if (CountOccurrences(english, query) > 0) {
      const std::string_view italian = TextAfter(line, kSeparator);
      const std::size_t length = english.size() + kSeparator.size() + italian.size();
      const std::size_t size = std::min(length, held.kept);
      if (held.bytes.fetch_add(size) + size > held.limit) {
        held.bytes -= size;
        dropAll();
        matches.readInTurn = true;
        return true;
      }
      GatheredLine& gathered = matches.lines.emplace_back();
      gathered.length = length;
      matches.bytes += size;
      joinKept(english, italian, size, gathered.text);
    }
    return matches.lines.size() >= kMostMatchesPerFile;
  };
  std::optional<DictionaryFile> file;
  try {
    file.emplace(path);
  } catch (...) {
    matches.errorBefore = std::current_exception();
    return;
  }
  bool firstLineRead = false;
  try {
    LineReader reader(*file, buffer, reading);
    // The first line apart: once the list is full, it is the only line of the file that counts.
    if (!examine(reader.readLine())) {
      matches.firstLineMatches = !matches.lines.empty();
      firstLineRead = true;
      scanLines(reader, filter, examine);
    }
    firstLineRead = true;
    reader.finish();
  } catch (const IoError& error) {
    if (!firstLineRead || error.kind() == IoError::Kind::kFileTruncated ||
        error.kind() == IoError::Kind::kFileChanged) {
      dropAll();
      matches.readInTurn = false;
      matches.errorBefore = std::current_exception();
    } else {
      matches.errorAfter = std::current_exception();
    }
  } catch (...) {
    dropAll();
    matches.readInTurn = false;
    matches.errorBefore = std::current_exception();
  }
  try {
    file->close();
  } catch (...) {
    matches.errorAtClose = std::current_exception();
  }
}

// Reads the file at path for the sweep in its turn, appending each match as it comes, cut to
// what the list keeps, with the cap tested after each line: with the list already full only
// the first line is examined. Each line is checked against a change of the file before it is
// appended; a file found cut short or changed keeps the lines appended before.
void appendMatchesInTurn(std::string_view query, const ScanFilter& filter, const std::string& path,
                         const ReadOptions& reading, std::vector<char>& buffer,
                         ResultLines& lines) {
  DictionaryFile file(path);
  LineReader reader(file, buffer, reading);
  const std::size_t kept = lines.keptLineLength();
  std::string text;
  auto examine = [&](std::string_view line) {
    const std::string_view english = TextBefore(line, kSeparator);
    if (CountOccurrences(english, query) > 0) {
      const std::string_view italian = TextAfter(line, kSeparator);
      const std::size_t length = english.size() + kSeparator.size() + italian.size();
      joinKept(english, italian, std::min(length, kept), text);
      reader.finish();  // the bytes copied were the file's
      addLine(lines, text, length);
    }
    return lines.count() > kLineCap;
  };
  const bool full = lines.count() > kLineCap;
  if (!examine(reader.readLine()) && !full) scanLines(reader, filter, examine);
  reader.finish();
  file.close();
}

// Appends what a file of the sweep gathered as if the file were read now, line after line: the
// cap is tested after each line, so with the list already full only the first line of the file
// is examined, and appended when it matches. Raises the file's error where the reading meets it.
void appendMatches(const FileMatches& matches, ResultLines& lines) {
  if (matches.errorBefore) std::rethrow_exception(matches.errorBefore);
  if (lines.count() > kLineCap) {
    if (matches.firstLineMatches) {
      addLine(lines, matches.lines.front().text, matches.lines.front().length);
    }
  } else {
    bool capped = false;
    for (const GatheredLine& line : matches.lines) {
      addLine(lines, line.text, line.length);
      if (lines.count() > kLineCap) {
        capped = true;
        break;
      }
    }
    if (!capped && matches.errorAfter) std::rethrow_exception(matches.errorAfter);
  }
  if (matches.errorAtClose) std::rethrow_exception(matches.errorAtClose);
}

// The processor cores this process may run on.
unsigned availableCores() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

// Appends the sweep's matches in the order of the sweep's files.
void runSweep(std::string_view query, const DictionaryFolder& folder, const LookupOptions& options,
              std::size_t bufferSize, std::vector<char>& buffer, ResultLines& lines,
              ProgressSink& progress) {
  lines.add(kDivider);
  progress.setPosition(0);
  progress.setMaximum(kSweepProgressMaximum);
  const ScanFilter filter = ScanFilter::containing(query);
  constexpr std::size_t kFiles = kSweepInitials.size();
  std::array<std::string, kFiles> paths;
  for (std::size_t i = 0; i < kFiles; ++i) paths[i] = folder.filePath(kSweepInitials[i]);
  std::array<FileMatches, kFiles> matches;
  HeldLines held{lines.keptLineLength(), options.sweepHeldBytes};
  auto begin = [&](std::size_t i) {
    progress.setPosition(progress.position() + 1);
    if (matches[i].readInTurn) {
      appendMatchesInTurn(query, filter, paths[i], options.sweepReading, buffer, lines);
    } else {
      appendMatches(matches[i], lines);
    }
    held.bytes -= matches[i].bytes;
    matches[i] = FileMatches();  // its lines are no longer needed
  };

  const unsigned threads = std::min<unsigned>(
      options.sweepThreads != 0 ? options.sweepThreads : availableCores(), kFiles);
  std::array<std::atomic<bool>, kFiles> gathered{};
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::vector<std::jthread> workers;
  // Declared after the workers, so that it stops them before they are joined: on an error the
  // workers finish the file at hand and take no other.
  struct StopWorkers {
    std::atomic<bool>& stop;
    ~StopWorkers() { stop = true; }
  } stopWorkers{stop};
  if (threads > 1) {
    auto work = [&] {
      std::vector<char> ownBuffer;
      try {
        if (options.sweepReading.method == ReadMethod::kCopy) ownBuffer.resize(bufferSize);
      } catch (const std::bad_alloc&) {
        // Left empty: the reader sizes it, and its failure is that of the file at hand.
      }
      for (std::size_t i; !stop && (i = next++) < kFiles;) {
        gatherMatches(query, filter, paths[i], options.sweepReading, held, ownBuffer, matches[i]);
        gathered[i].store(true, std::memory_order_release);
        gathered[i].notify_one();
      }
    };
    try {
      for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
    } catch (const std::system_error&) {
      // Fewer workers, or none: the files are read here then.
    }
  }
  if (workers.empty()) {
    for (std::size_t i = 0; i < kFiles; ++i) {
      gatherMatches(query, filter, paths[i], options.sweepReading, held, buffer, matches[i]);
      begin(i);
    }
  } else {
    for (std::size_t i = 0; i < kFiles; ++i) {
      gathered[i].wait(false, std::memory_order_acquire);
      begin(i);
    }
  }
  lines.sweepEnded();
}

}  // namespace

LookupOutcome RunLookup(std::string_view query, bool sweep, const DictionaryFolder& folder,
                        ResultLines& lines, ProgressSink& progress, const LookupOptions& options) {
  lines.clear();
  progress.setPosition(0);
  LookupOutcome outcome;
  const std::size_t bufferSize =
      options.bufferSize != 0 ? options.bufferSize : LineReader::kDefaultBufferSize;
  // The copy method's buffer; mapped reading needs none.
  const bool copies = options.headwordReading.method == ReadMethod::kCopy ||
                      options.sweepReading.method == ReadMethod::kCopy;
  std::vector<char> buffer(copies ? bufferSize : 0);
  const bool phrases = options.baseForms && options.phraseList && !options.context.text.empty();
  if (options.baseForms && !query.empty() && (options.baseFormList || phrases)) {
    runReaderPhase(
        query, phrases ? options.phraseList(query, options.context) : std::vector<std::string>(),
        options.baseFormList ? options.baseFormList(query) : BaseFormList(), folder,
        options.headwordReading, buffer, lines, progress, outcome);
  } else {
    runHeadwordPhase(query, folder, options.headwordReading, buffer, lines, progress, outcome);
  }
  if (sweep) runSweep(query, folder, options, bufferSize, buffer, lines, progress);
  progress.setPosition(0);
  return outcome;
}

std::vector<bool> haveEntries(const std::vector<std::string>& headwords,
                              const DictionaryFolder& folder) {
  const std::vector<std::string_view> targets(headwords.begin(), headwords.end());
  std::vector<char> buffer(LineReader::kDefaultBufferSize);
  const ReadOptions reading;
  HeadwordsByInitial found(targets, folder, reading, buffer);
  std::vector<bool> have(headwords.size(), false);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (!targets[i].empty()) found.read(initialOf(targets[i]), targets.size());
    have[i] = found.entry(i).has_value();
  }
  return have;
}

void forEachHeadword(const DictionaryFolder& folder, unsigned char initial,
                     const std::function<bool(std::string_view english)>& visit) {
  std::optional<DictionaryFile> file;
  if (!openCandidateFile(folder, initial, file)) return;
  std::vector<char> buffer(LineReader::kDefaultBufferSize);
  LineReader reader(*file, buffer);
  scanLines(reader, ScanFilter::everyLine(),
            [&](std::string_view line) { return visit(headwordSplit(line).first); });
  reader.finish();
  file->close();
}

}  // namespace zefirano
