// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/dictionarybuilder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <tuple>

#include "importer/fileowners.h"
#include "importer/importerror.h"
#include "lookup/dictionaryfolder.h"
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
    const std::string_view part = Trim(sense.substr(begin, comma - begin), kDictdBlanks);
    if (!part.empty()) parts.push_back(part);
    if (comma == std::string_view::npos) break;
    begin = comma + 2;
  }
  return parts;
}

// Up to this many translations of one English part are searched one by one.
constexpr std::size_t kLinearSearchLimit = 32;

// Files are written through a buffer of this size.
constexpr std::size_t kWriteBuffer = 1 << 16;

// One dictionary file being written in the new folder.
class OutputFile {
 public:
  OutputFile(int folderFd, std::string name, std::string shownPath)
      : name_(std::move(name)), shownPath_(std::move(shownPath)) {
    fd_ = FileDescriptor(
        ::openat(folderFd, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd_) throw systemError(shownPath_, errno);
  }
  void append(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kWriteBuffer) flush();
  }
  // Writes what is left and makes sure it is on the disk: a lost write is an error.
  void close() {
    flush();
    if (::fsync(fd_.get()) != 0) throw systemError(shownPath_, errno);
    if (fd_.close() != 0) throw systemError(shownPath_, errno);
  }
  std::size_t lines = 0;

 private:
  void flush() {
    writeAll(fd_.get(), buffer_, shownPath_);
    buffer_.clear();
  }
  std::string name_;
  std::string shownPath_;
  FileDescriptor fd_;
  std::string buffer_;
};

}  // namespace

DictionaryBuilder::DictionaryBuilder() = default;
DictionaryBuilder::~DictionaryBuilder() = default;

std::string DictionaryBuilder::transliterate(char32_t c) {
  if (!transliterator_)
    transliterator_ = std::make_unique<Iconv>("WINDOWS-1252//TRANSLIT", "UTF-8");
  std::string utf8;
  appendUtf8(utf8, c);
  std::string result;
  if (!transliterator_->convert(utf8, result)) return {};
  // glibc writes '?' for what it cannot transliterate either.
  if (result.empty() || result == "?") return {};
  return result;
}

std::string DictionaryBuilder::toWindows1252(std::string_view utf8) {
  std::string out;
  char32_t c = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    if (!nextUtf8Character(utf8, i, c)) {
      ++counts_.dropped;  // a malformed byte
      continue;
    }
    const char byte = windows1252FromUnicode(c);
    if (byte == '?' && c != U'?') {
      const std::string written = transliterate(c);
      if (written.empty()) {
        ++counts_.dropped;
      } else {
        ++counts_.transliterated;
        for (char t : written) out += t == '=' ? '-' : t;
      }
    } else if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) {
      // Nothing may break the line format: line breaks, controls and equals signs.
      out += ' ';
      ++counts_.replaced;
    } else if (byte == '=') {
      out += '-';
      ++counts_.replaced;
    } else {
      out += byte;
    }
  }
  return out;
}

void DictionaryBuilder::add(std::string_view englishUtf8, std::string_view italianUtf8,
                            std::size_t line, std::uint32_t part) {
  // The English part as a user's selection becomes a query, so that the lookup finds it.
  const std::string english = QueryFromSelection(toWindows1252(englishUtf8));
  std::string italian(Trim(toWindows1252(italianUtf8), kDictdBlanks));
  // A slash names no file, and a blank at the start cannot be selected on its own.
  if (english.empty() || italian.empty() || english[0] == '/' || english[0] == ' ') {
    ++counts_.skippedEntries;
    return;
  }
  const std::uint64_t entry = (source_ << 40) | static_cast<std::uint64_t>(line);
  Senses& senses = entries_[english];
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

std::map<std::string, std::size_t> DictionaryBuilder::write(int folderFd,
                                                            const std::string& folderName) const {
  std::map<std::string, std::size_t> perFile;
  const auto finish = [&](OutputFile& file, const std::string& name) {
    file.close();
    perFile[name] = file.lines;
  };
  // std::map keeps the English parts sorted byte by byte, so each initial's lines come together.
  std::vector<const Sense*> ordered;
  auto at = entries_.begin();
  while (at != entries_.end()) {
    const char initial = at->first[0];
    const std::string name = DictionaryFolder::fileName(static_cast<unsigned char>(initial));
    OutputFile file(folderFd, name, folderName + "/" + name);
    std::string line;
    for (; at != entries_.end() && at->first[0] == initial; ++at) {
      ordered.clear();
      for (const Sense& sense : at->second.list) ordered.push_back(&sense);
      std::sort(ordered.begin(), ordered.end(), [](const Sense* a, const Sense* b) {
        return std::tie(a->entry, a->part) < std::tie(b->entry, b->part);
      });
      line = at->first;
      line += kSeparator;
      for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (i > 0) line += "; ";
        line += ordered[i]->text;
      }
      line += "\r\n";
      file.append(line);
      ++file.lines;
    }
    finish(file, name);
  }
  // Every file of the sweep is there, empty where no entry has its initial.
  for (unsigned char initial : kSweepInitials) {
    const std::string name = DictionaryFolder::fileName(initial);
    if (perFile.count(name) != 0) continue;
    OutputFile file(folderFd, name, folderName + "/" + name);
    finish(file, name);
  }
  return perFile;
}

}  // namespace zefirano::import
