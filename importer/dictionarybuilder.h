// SPDX-License-Identifier: GPL-3.0-or-later
// Collecting entries by English part and writing them as a dictionary folder.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "importer/dictdreader.h"
#include "importer/supplement.h"

namespace zefirano::import {

class Iconv;

// What an import changed on its way, for the report.
struct ImportCounts {
  std::size_t replaced = 0;        // equals signs, line breaks and control characters replaced
  std::size_t transliterated = 0;  // characters outside Windows-1252 written with others
  std::size_t dropped = 0;         // characters outside Windows-1252 left out
  std::size_t skippedEntries = 0;  // entries with no English part or no usable initial
  // With corrections: the headwords of the dictd dictionaries that no supplement has.
  std::size_t reviewedKept = 0;      // kept as they came
  std::size_t reviewedReplaced = 0;  // replaced by their corrected line
  std::size_t reviewedDropped = 0;   // left out on review
  std::size_t unreviewed = 0;        // left out, as no correction names them
};

// The longest line written: the senses of a longer merged line past it are left out.
inline constexpr std::size_t kMaxMergedLine = 64 * 1024;

// Collects entries by English part, merging the translations of one English part into one line.
// Translations keep the order of their sources, then of the entries within a source, whatever
// order the entries are added in; a translation given twice is kept at its first place. An
// English part that an authoritative source (a supplement) gives is answered by the
// authoritative sources alone: what the others give for it is left out.
//
// Memory stays bounded by the lines written, whatever the sources repeat: once the senses of an
// English part weigh more than pruneWeight bytes, those its line can never show are dropped,
// as are the items of each sense that senses before it already give; a sense that comes after
// the end of its line is not kept at all.
class DictionaryBuilder {
 public:
  // The weight at which an English part's senses are first pruned: a few lines' worth.
  static constexpr std::size_t kPruneWeight = 4 * kMaxMergedLine;

  // pruneWeight other than the default is for tests, which prune often or never.
  explicit DictionaryBuilder(std::size_t pruneWeight = kPruneWeight);
  ~DictionaryBuilder();
  DictionaryBuilder(const DictionaryBuilder&) = delete;
  DictionaryBuilder& operator=(const DictionaryBuilder&) = delete;

  // Starts the next source: its translations come after those of every earlier source.
  void beginSource(bool authoritative = false) {
    ++source_;
    authoritative_ = authoritative;
  }

  // Keeps the English parts that only the other sources give as the corrections say: kept,
  // replaced by the corrected line, or left out; a part no correction names is left out too.
  void applyCorrections(const std::vector<Correction>& corrections);

  // The English part under which an entry with the English part englishUtf8 is kept and
  // written: cleaned as a selection, in Windows-1252. Empty when it names no headword (nothing
  // is left, or it starts with a slash or a blank).
  std::string keyOf(std::string_view englishUtf8);

  // Adds an English-Italian entry: headword English, senses Italian.
  void addEnglishItalian(const DictdEntry& entry);

  // Adds an Italian-English entry inverted: each English translation (senses, and the
  // comma-separated alternatives in them) becomes a headword translated by the Italian one.
  void addItalianEnglish(const DictdEntry& entry);

  // Adds the translations of one English part, in UTF-8, from line `line` of the source.
  void addTranslations(std::string_view english, const std::vector<std::string>& italian,
                       std::size_t line);

  // Writes the dictionary files into the folder folderFd: every file of the sweep (empty where
  // no entry has that initial) and the files of other initials, lines sorted, ending CR LF, in
  // Windows-1252. Within a line an item that came before (senses split at "; ", then at ", ",
  // compared ignoring case) is left out, and so are the senses past kMaxMergedLine bytes. Each
  // file is flushed to the disk. Returns the number of lines per file name. Throws ImportError
  // naming the file under folderName. onLine, when given, is handed each line as written (its
  // English and its Italian part, Windows-1252), in file order.
  std::map<std::string, std::size_t> write(
      int folderFd, const std::string& folderName,
      const std::function<void(std::string_view english, std::string_view italian)>& onLine = {});

  const ImportCounts& counts() const { return counts_; }
  std::size_t headwords() const { return entries_.size(); }
  // The English parts (UTF-8) whose senses were cut at kMaxMergedLine.
  const std::vector<std::string>& cutHeadwords() const { return cut_; }

 private:
  // A translation and where it first came from, for the order of the line.
  struct Sense {
    std::string text;
    std::uint64_t entry;  // source and line
    std::uint32_t part;   // place within the entry
  };
  // Where a sense stands in the line's order.
  struct Place {
    std::uint64_t entry = 0;
    std::uint32_t part = 0;
    auto operator<=>(const Place&) const = default;
  };

  void add(std::string_view englishUtf8, std::string_view italianUtf8, std::size_t line,
           std::uint32_t part);
  // keyOf, counting what the conversion changed.
  std::string keyFor(std::string_view englishUtf8);
  std::string toWindows1252(std::string_view utf8);
  std::string transliterate(char32_t c);

  // Hashes and compares the translations of one list by their places in it.
  struct TextHash {
    const std::vector<Sense>* list;
    std::size_t operator()(std::uint32_t i) const;
  };
  struct TextEqual {
    const std::vector<Sense>* list;
    bool operator()(std::uint32_t a, std::uint32_t b) const;
  };
  using TextIndex = std::unordered_set<std::uint32_t, TextHash, TextEqual>;

  // The translations of one English part. A part with many of them also has an index by text,
  // so that adding stays fast however many an entry brings.
  // What an English part with many senses, or pruned ones, has besides its list.
  struct Large {
    std::optional<TextIndex> byText;  // past kLinearSearchLimit senses
    std::size_t pruneAt = 0;          // once pruned: the weight at which it is pruned next
    // Once pruning found where the line ends: no sense at end or after it can be shown.
    bool ended = false;
    Place end;
  };
  struct Senses {
    std::vector<Sense> list;
    std::unique_ptr<Large> large;  // none for the few senses of most parts
    std::uint32_t weight = 0;      // the bytes the list takes, roughly
    bool authoritative = false;    // given by an authoritative source

    TextIndex* byText() const { return large && large->byText ? &*large->byText : nullptr; }
    bool ended() const { return large && large->ended; }
    // Makes the index by text, over the list as it stands.
    void index();
  };

  // Empties an English part's senses, as a source that replaces them does.
  void resetSenses(Senses& senses) const;

  // Drops the senses of english that its line can never show and the items of each that the
  // senses before it give; notes where the line ends when it cannot hold them all.
  void prune(const std::string& english, Senses& senses);

  // Visits the senses of a part in the line's order with the items each adds (its text less
  // the items given before, ", " between them), until the line is full: visit(sense, added,
  // last) returns whether to go on; last is true for the sense at which the line stops (cut
  // within it when the line holds nothing before it). Returns whether the line stopped.
  template <class Visit>
  static bool forEachAddition(std::size_t start, const std::vector<const Sense*>& ordered,
                              Visit&& visit);

  // The line of an English part, its items each once, at most kMaxMergedLine bytes.
  void writeLine(const std::string& english, const Senses& senses, std::string& line);

  // English part (Windows-1252) to its translations.
  std::map<std::string, Senses> entries_;
  ImportCounts counts_;
  std::uint64_t source_ = 0;
  bool authoritative_ = false;
  std::unique_ptr<Iconv> transliterator_;
  std::vector<std::string> cut_;
  std::size_t pruneWeight_;
};

}  // namespace zefirano::import
