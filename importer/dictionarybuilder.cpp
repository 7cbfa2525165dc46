// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/dictionarybuilder.h"

#include <algorithm>
#include <tuple>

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

}  // namespace

DictionaryBuilder::DictionaryBuilder() = default;
DictionaryBuilder::~DictionaryBuilder() = default;

void DictionaryBuilder::add(std::string_view englishUtf8, std::string_view italianUtf8,
                            std::size_t line, std::uint32_t part) {
  // The English part as a user's selection becomes a query, so that the lookup finds it.
  const std::string english = queryFromSelection(toWindows1252(englishUtf8));
  std::string italian(trim(toWindows1252(italianUtf8), kDictdBlanks));
  // A slash or a NUL names no file, and a blank at the start cannot be selected on its own.
  if (english.empty() || italian.empty() ||
      !isFileNameInitial(static_cast<unsigned char>(english[0])) || english[0] == ' ') {
    ++counts_.skippedEntries;
    return;
  }
  const std::uint64_t entry = (source_ << 40) | static_cast<std::uint64_t>(line);
  Senses& senses = entries_[english];
  // What an authoritative source gives for a part is its whole answer.
  if (senses.authoritative != authoritative_) {
    if (!authoritative_) return;
    senses.list.clear();
    senses.byText.reset();
    senses.authoritative = true;
  }
  Sense* same = nullptr;
  senses.list.push_back({std::move(italian), entry, part});  // tried for a place
  const auto added = static_cast<std::uint32_t>(senses.list.size() - 1);
  if (senses.byText) {
    const auto [found, inserted] = senses.byText->insert(added);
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
  if (!senses.byText && senses.list.size() > kLinearSearchLimit) {
    senses.byText = std::make_unique<TextIndex>(0, TextHash{&senses.list}, TextEqual{&senses.list});
    for (std::uint32_t i = 0; i < senses.list.size(); ++i) senses.byText->insert(i);
  }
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
    byEnglish[queryFromSelection(toWindows1252(correction.english))] = &correction;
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
      senses.list.clear();
      senses.byText.reset();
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
  std::vector<const Sense*> ordered;
  ordered.reserve(senses.list.size());
  for (const Sense& sense : senses.list) ordered.push_back(&sense);
  std::sort(ordered.begin(), ordered.end(), [](const Sense* a, const Sense* b) {
    return std::tie(a->entry, a->part) < std::tie(b->entry, b->part);
  });
  line = english;
  line += kSeparator;
  const std::size_t start = line.size();
  std::unordered_set<std::string> seen;
  std::string kept;
  for (const Sense* sense : ordered) {
    kept.clear();
    std::string_view rest = sense->text;
    for (;;) {
      const std::size_t comma = rest.find(", ");
      const std::string_view item = trim(rest.substr(0, comma), kDictdBlanks);
      // Compared in capitals, so that case makes no difference.
      if (!item.empty() && seen.insert(upperCaseLetters(item)).second) {
        if (!kept.empty()) kept += ", ";
        kept += item;
      }
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 2);
    }
    if (kept.empty()) continue;
    const std::size_t gap = line.size() > start ? 2 : 0;
    if (line.size() + gap + kept.size() > kMaxMergedLine) {
      // The first sense is always kept, cut within it if it alone is longer.
      if (line.size() == start && start < kMaxMergedLine) {
        line.append(kept, 0, kMaxMergedLine - start);
      }
      cut_.push_back(utf8FromWindows1252(english));
      break;
    }
    if (gap > 0) line += "; ";
    line += kept;
  }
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
