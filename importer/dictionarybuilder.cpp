// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/dictionarybuilder.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <unordered_set>

#include "format/entryformat.h"
#include "format/letters.h"
#include "importer/fileowners.h"
#include "importer/importerror.h"
#include "importer/outputfile.h"
#include "query/cleanquery.h"
#include "query/selectionquery.h"
#include "text/stringroutines.h"
#include "text/windows1252.h"

namespace zefirano::import {
namespace {

std::vector<std::string_view> splitAlternatives(std::string_view sense) {
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = sense.find(", ", begin);
    const std::string_view part = trim(sense.substr(begin, comma - begin), kDictdBlanks);
    if (!part.empty()) parts.push_back(part);
    if (comma == std::string_view::npos) break;
    begin = comma + 2;
  }
  return parts;
}

// Up to this many translations of one English part are searched one by one.
constexpr std::size_t kLinearSearchLimit = 32;

// What a translation takes besides its text, roughly: its place in the list and in the index.
constexpr std::size_t kSenseOverhead = 64;

// A sense that alone cuts its line is kept no longer than this, at an item's end: whatever
// senses come before it later, it still cannot fit after them, or the line shows the same
// start of it.
constexpr std::size_t kLongestKeptSense = 2 * kMaxMergedLine + 16;

}  // namespace

DictionaryBuilder::DictionaryBuilder(std::size_t pruneWeight) : pruneWeight_(pruneWeight) {}
DictionaryBuilder::~DictionaryBuilder() = default;

void DictionaryBuilder::resetSenses(Senses& senses) const {
  senses.list.clear();
  senses.large.reset();
  senses.weight = 0;
}

std::string DictionaryBuilder::keyFor(std::string_view englishUtf8) {
  // The English part as a user's selection becomes a query, so that the lookup finds it.
  std::string english = queryFromSelection(toWindows1252(englishUtf8));
  // A slash or a NUL names no file, and a blank at the start cannot be selected on its own.
  if (!english.empty() &&
      (!isFileNameInitial(static_cast<unsigned char>(english[0])) || english[0] == ' '))
    english.clear();
  return english;
}

std::string DictionaryBuilder::keyOf(std::string_view englishUtf8) {
  // Only what is written counts in the report.
  const ImportCounts counted = counts_;
  std::string key = keyFor(englishUtf8);
  counts_ = counted;
  return key;
}

void DictionaryBuilder::add(std::string_view englishUtf8, std::string_view italianUtf8,
                            std::size_t line, std::uint32_t part) {
  const std::string english = keyFor(englishUtf8);
  std::string italian(trim(toWindows1252(italianUtf8), kDictdBlanks));
  if (english.empty() || italian.empty()) {
    ++counts_.skippedEntries;
    return;
  }
  const std::uint64_t entry = (source_ << 40) | static_cast<std::uint64_t>(line);
  Senses& senses = entries_[english];
  // What an authoritative source gives for a part is its whole answer.
  if (senses.authoritative != authoritative_) {
    if (!authoritative_) return;
    resetSenses(senses);
    senses.authoritative = true;
  }
  // After the end of its line a sense can never be shown.
  if (senses.ended() && Place{entry, part} >= senses.large->end) return;
  Sense* same = nullptr;
  senses.list.push_back({std::move(italian), entry, part});  // tried for a place
  const auto added = static_cast<std::uint32_t>(senses.list.size() - 1);
  if (TextIndex* byText = senses.byText()) {
    const auto [found, inserted] = byText->insert(added);
    if (!inserted) same = &senses.list[*found];
  } else {
    const auto found =
        std::find_if(senses.list.begin(), senses.list.end() - 1,
                     [&](const Sense& sense) { return sense.text == senses.list.back().text; });
    if (found != senses.list.end() - 1) same = &*found;
  }
  if (same != nullptr) {
    if (std::tie(entry, part) < std::tie(same->entry, same->part)) {
      same->entry = entry;
      same->part = part;
    }
    senses.list.pop_back();
    return;
  }
  if (senses.byText() == nullptr && senses.list.size() > kLinearSearchLimit) senses.index();
  senses.weight = static_cast<std::uint32_t>(
      std::min<std::size_t>(senses.weight + senses.list.back().text.size() + kSenseOverhead,
                            std::numeric_limits<std::uint32_t>::max()));
  if (senses.weight >
      (senses.large && senses.large->pruneAt != 0 ? senses.large->pruneAt : pruneWeight_)) {
    prune(english, senses);
  }
}

template <class Visit>
bool DictionaryBuilder::forEachAddition(std::size_t start, const std::vector<const Sense*>& ordered,
                                        Visit&& visit) {
  std::unordered_set<std::string> seen;
  std::string added;
  std::size_t length = start;
  for (const Sense* sense : ordered) {
    added.clear();
    std::string_view rest = sense->text;
    for (;;) {
      const std::size_t comma = rest.find(", ");
      const std::string_view item = trim(rest.substr(0, comma), kDictdBlanks);
      // Compared in capitals, so that case makes no difference.
      if (!item.empty() && seen.insert(upperCaseLetters(item)).second) {
        if (!added.empty()) added += ", ";
        added += item;
      }
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 2);
    }
    if (added.empty()) continue;
    const std::size_t gap = length > start ? 2 : 0;
    if (length + gap + added.size() > kMaxMergedLine) {
      visit(*sense, std::string_view(added), true);
      return true;
    }
    length += gap + added.size();
    if (!visit(*sense, std::string_view(added), false)) return false;
  }
  return false;
}

namespace {

// The senses of a list in the line's order.
template <class Sense>
std::vector<const Sense*> inLineOrder(const std::vector<Sense>& list) {
  std::vector<const Sense*> ordered;
  ordered.reserve(list.size());
  for (const Sense& sense : list) ordered.push_back(&sense);
  std::sort(ordered.begin(), ordered.end(), [](const Sense* a, const Sense* b) {
    return std::tie(a->entry, a->part) < std::tie(b->entry, b->part);
  });
  return ordered;
}

}  // namespace

void DictionaryBuilder::prune(const std::string& english, Senses& senses) {
  // Each sense is kept as the items it adds: the senses that come before it later can only
  // take more of them, so its part of the line stays what the whole sense would give. A sense
  // that adds nothing never will.
  if (!senses.large) senses.large = std::make_unique<Large>();
  Large& pruned = *senses.large;
  std::vector<Sense> kept;
  const auto keep = [&](const Sense& sense, std::string_view added, bool last) {
    if (!last) {
      kept.push_back({std::string(added), sense.entry, sense.part});
      return true;
    }
    pruned.ended = true;
    if (!kept.empty()) {
      pruned.end = {sense.entry, sense.part};  // it goes with those after it
      return false;
    }
    // The line is cut within this sense, which stays.
    const std::size_t itemEnd = added.size() > kLongestKeptSense
                                    ? added.find(", ", kLongestKeptSense)
                                    : std::string_view::npos;
    kept.push_back({std::string(added.substr(0, itemEnd)), sense.entry, sense.part});
    pruned.end = sense.part < std::numeric_limits<std::uint32_t>::max()
                     ? Place{sense.entry, sense.part + 1}
                     : Place{sense.entry + 1, 0};
    return false;
  };
  forEachAddition(english.size() + kSeparator.size(), inLineOrder(senses.list), keep);
  senses.list = std::move(kept);
  pruned.byText.reset();
  if (senses.list.size() > kLinearSearchLimit) senses.index();
  std::size_t weight = 0;
  for (const Sense& sense : senses.list) weight += sense.text.size() + kSenseOverhead;
  senses.weight = static_cast<std::uint32_t>(
      std::min<std::size_t>(weight, std::numeric_limits<std::uint32_t>::max()));
  pruned.pruneAt = std::max(pruneWeight_, 2 * weight);
}

void DictionaryBuilder::Senses::index() {
  if (!large) large = std::make_unique<Large>();
  large->byText.emplace(0, TextHash{&list}, TextEqual{&list});
  for (std::uint32_t i = 0; i < list.size(); ++i) large->byText->insert(i);
}

std::size_t DictionaryBuilder::TextHash::operator()(std::uint32_t i) const {
  return std::hash<std::string>()((*list)[i].text);
}

bool DictionaryBuilder::TextEqual::operator()(std::uint32_t a, std::uint32_t b) const {
  return (*list)[a].text == (*list)[b].text;
}

void DictionaryBuilder::addEnglishItalian(const DictdEntry& entry) {
  std::uint32_t part = 0;
  for (const std::string& sense : entry.senses) add(entry.headword, sense, entry.line, part++);
}

void DictionaryBuilder::addItalianEnglish(const DictdEntry& entry) {
  std::uint32_t part = 0;
  for (const std::string& sense : entry.senses) {
    for (std::string_view english : splitAlternatives(sense))
      add(english, entry.headword, entry.line, part++);
  }
}

void DictionaryBuilder::addTranslations(std::string_view english,
                                        const std::vector<std::string>& italian, std::size_t line) {
  std::uint32_t part = 0;
  for (const std::string& sense : italian) add(english, sense, line, part++);
}

void DictionaryBuilder::applyCorrections(const std::vector<Correction>& corrections) {
  std::map<std::string, const Correction*> byEnglish;
  for (const Correction& correction : corrections) {
    byEnglish[correction.key] = &correction;
  }
  for (auto at = entries_.begin(); at != entries_.end();) {
    Senses& senses = at->second;
    if (senses.authoritative) {
      ++at;
      continue;
    }
    const auto found = byEnglish.find(at->first);
    if (found == byEnglish.end() || found->second->kind == Correction::Kind::kDrop) {
      ++(found == byEnglish.end() ? counts_.unreviewed : counts_.reviewedDropped);
      at = entries_.erase(at);
      continue;
    }
    if (found->second->kind == Correction::Kind::kReplace) {
      ++counts_.reviewedReplaced;
      resetSenses(senses);
      std::uint32_t part = 0;
      for (const std::string& sense : found->second->italian) {
        senses.list.push_back({std::string(trim(toWindows1252(sense), kDictdBlanks)), 0, part++});
      }
    } else {
      ++counts_.reviewedKept;
    }
    ++at;
  }
}

void DictionaryBuilder::writeLine(const std::string& english, const Senses& senses,
                                  std::string& line) {
  line = english;
  line += kSeparator;
  const std::size_t start = line.size();
  const auto append = [&](const Sense&, std::string_view added, bool last) {
    if (last) {
      // The first sense is always kept, cut within it if it alone is longer.
      if (line.size() == start && start < kMaxMergedLine) {
        line.append(added.substr(0, kMaxMergedLine - start));
      }
      return false;
    }
    if (line.size() > start) line += "; ";
    line += added;
    return true;
  };
  const bool stopped = forEachAddition(start, inLineOrder(senses.list), append);
  // Pruning may have left out already the senses that would not fit.
  if (stopped || senses.ended()) cut_.push_back(utf8FromWindows1252(english));
  line += "\r\n";
}

std::map<std::string, std::size_t> DictionaryBuilder::write(
    int folderFd, const std::string& folderName,
    const std::function<void(std::string_view english, std::string_view italian)>& onLine) {
  std::map<std::string, std::size_t> perFile;
  const auto finish = [&](OutputFile& file, const std::string& name) {
    file.close();
    perFile[name] = file.lines;
  };
  // std::map keeps the English parts sorted byte by byte, so each initial's lines come together.
  auto at = entries_.begin();
  while (at != entries_.end()) {
    const char initial = at->first[0];
    const std::string name = dictionaryFileName(static_cast<unsigned char>(initial));
    OutputFile file(folderFd, name, folderName + "/" + name);
    std::string line;
    for (; at != entries_.end() && at->first[0] == initial; ++at) {
      writeLine(at->first, at->second, line);
      file.append(line);
      if (onLine) {
        const std::size_t start = at->first.size() + kSeparator.size();
        onLine(at->first, std::string_view(line).substr(start, line.size() - start - 2));
      }
      ++file.lines;
    }
    finish(file, name);
  }
  // Every file of the sweep is there, empty where no entry has its initial.
  for (unsigned char initial : kSweepInitials) {
    const std::string name = dictionaryFileName(initial);
    if (perFile.count(name) != 0) continue;
    OutputFile file(folderFd, name, folderName + "/" + name);
    finish(file, name);
  }
  return perFile;
}

}  // namespace zefirano::import
