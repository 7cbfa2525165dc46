// SPDX-License-Identifier: GPL-3.0-or-later
// The lookup: the headword phase and the phrase and substring sweep.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lookup/dictionaryfolder.h"
#include "lookup/linereader.h"
#include "lookup/resultlines.h"

namespace zefirano {

// The line that stands between the headword result and the sweep's matches.
inline constexpr std::string_view kDivider = "-----------------------------------";
// Once the list holds more lines than this, the sweep stops reading the current file.
inline constexpr int kLineCap = 100;
// The progress maximum during the sweep: one more than the files it reads.
inline constexpr int kSweepProgressMaximum = static_cast<int>(kSweepInitials.size()) + 1;

// The base forms of a query that the lookup shows with its entry, or in its place.
struct BaseFormList {
  // The bases, in the order they are shown.
  std::vector<std::string> bases;
  // How many of the first bases are also shown after the query's own entry (SAW: SEE); the
  // others only stand in for a query with no entry.
  std::size_t besideEntry = 0;
  // True: every base that has an entry is shown; false: only the first, when the query has no
  // entry.
  bool everyBase = true;
};
// Makes the base forms of a query (the forms library's realBaseForms for the programs).
using BaseFormListSource = std::function<BaseFormList(std::string_view query)>;

// The text around a selection, where the reader's lookup finds the phrase the selection stands
// in.
struct LookupContext {
  // The selection's sentence (Windows-1252), or more of the text around it: the lookup finds the
  // sentence's ends. Empty when the text around the selection is unknown.
  std::string text;
  // Where the selection stands in text: its first byte and its length in bytes.
  std::size_t offset = 0;
  std::size_t length = 0;
};
// Makes the multi-word headwords to look for, from the query and the text around it, in the
// order they are to be shown (the forms library's sentencePhrases for the programs).
using PhraseListSource =
    std::function<std::vector<std::string>(std::string_view query, const LookupContext& context)>;

// How a lookup goes beyond the exact headword.
struct LookupOptions {
  // Look the query's base forms up too, as baseFormList makes them: the query's entry comes
  // first, followed by the entries of the first besideEntry bases; when the query has no entry,
  // the entries of every base (or of the first that has one, without everyBase).
  bool baseForms = false;
  BaseFormListSource baseFormList;
  // The text around the selection, if known. With baseForms, the headwords that phraseList makes
  // from it and the query are looked up too: those found come first, before the query's own
  // entry (TURNS in "turns the heating off": TURN OFF). Without baseForms it is not used.
  LookupContext context;
  PhraseListSource phraseList;
  // How the files are read: the method, the mapped window's size and the longest line. Each
  // phase has the method that measured faster for it: mapping for the headword phase's one
  // file (about 7 % faster than read(2) on the largest file, in a process of its own),
  // read(2) for the sweep's files read by several threads at once (see ReadOptions::method).
  ReadOptions headwordReading{ReadMethod::kMap};
  ReadOptions sweepReading{ReadMethod::kCopy};
  // Reads both phases' files alike.
  void setReading(const ReadOptions& reading) { headwordReading = sweepReading = reading; }
  // The size of the read buffer of the copy method.
  std::size_t bufferSize = LineReader::kDefaultBufferSize;
  // How many files the sweep reads at once; 0 for as many as the processor has cores.
  unsigned sweepThreads = 0;
  // The bytes of result lines that the sweep's workers may hold at once, all files together,
  // each line cut to what the list keeps (ResultLines::keptLineLength). A file whose matches
  // would take more is read again in its turn, its lines appended as they come: the memory
  // stays that of the lines at hand, however long they are and however many match.
  std::size_t sweepHeldBytes = std::size_t{8} << 20;
};

// How the lookup reached a headword whose entry it shows. A front end tells the reader from this
// why an entry is there; new ways of reaching a headword add an enumerator here.
enum class HeadwordRoute : unsigned char {
  kExact,     // the query itself
  kBaseForm,  // a base form of the query (SAW: SEE; WELCOMING: WELCOME)
  kPhrase,    // a multi-word headword of the sentence around the query (TURNS: TURN OFF)
  kItalian,   // an Italian headword of the reverse dictionary (SCADENZA: DEADLINE)
  kPersonal,  // the user's own entry
};

// One headword whose entry the lookup shows, and how it was reached.
struct ReachedHeadword {
  std::string headword;  // the entry's English part (Windows-1252)
  HeadwordRoute route = HeadwordRoute::kExact;

  friend bool operator==(const ReachedHeadword&, const ReachedHeadword&) = default;
};

// What a lookup found before the sweep: the headwords of the entries it appended ahead of the
// divider, one for each, in the order shown.
struct LookupOutcome {
  std::vector<ReachedHeadword> headwords;
};

// Looks query up in folder: empties lines, appends the first entry whose English part equals
// the query, then, when sweep is set, the divider and every entry of the sweep's 38 files whose
// English part contains the query. Throws IoError when a file operation fails; what was
// appended before stays.
//
// The sweep reads its files on worker threads, several at once, each worker gathering the
// matches of one file at a time (no more than the line cap can take, and within
// options.sweepHeldBytes). The calling thread alone touches lines and progress: it takes the
// files' matches in the order of the list, advancing the progress and applying the line cap as
// it appends them, and raises the error of the first file in the list that failed. A later
// file may have been read by then, but nothing of it is shown. A file whose matches were too
// large to hold is read again by the calling thread in its turn; if it is then found cut short
// or changed, the lines it gave before stay.
//
// With options.baseForms and a baseFormList, the query's entry and those of its bases come as
// that list says (the first entry equal to each, as stored). With options.baseForms, a context
// and a phraseList, the entries of the phrases found come first, in the list's order, each
// once; a phrase equal to the query or to one of its bases is left to them. The query, the
// phrases and the bases of its initial are looked for in one pass over the query's file, those
// of each other initial in one pass over their file; a phrase's or a base's file that does not
// exist holds no entry. The sweep still looks for the query itself.
//
// Returns the headwords of the entries appended before the sweep, and how each was reached.
LookupOutcome RunLookup(std::string_view query, bool sweep, const DictionaryFolder& folder,
                        ResultLines& lines, ProgressSink& progress,
                        const LookupOptions& options = {});

// Returns, for each of headwords, whether the dictionary in folder has an entry whose English
// part equals it; each initial's file is read once, and a file that does not exist holds none.
// Throws IoError when a file that exists cannot be read.
std::vector<bool> haveEntries(const std::vector<std::string>& headwords,
                              const DictionaryFolder& folder);

// Hands the English part of every entry line of the file of initial to visit, in file order,
// until visit returns true. A file that does not exist holds none. Throws IoError when a file
// that exists cannot be read.
void forEachHeadword(const DictionaryFolder& folder, unsigned char initial,
                     const std::function<bool(std::string_view english)>& visit);

}  // namespace zefirano
