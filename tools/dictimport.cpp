// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/dictimport.h"

#include <iconv.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "lookup/dictionaryfolder.h"
#include "query/cleanquery.h"
#include "text/windows1252.h"

namespace zefirano::import {
namespace {

namespace fs = std::filesystem;

std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ImportError(path + ": " + std::strerror(errno));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a gzip or dictzip file whole.
std::string readCompressed(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  // When gzopen fails but leaves errno at zero, the message reports ENOENT.
  if (file == nullptr) throw ImportError(path + ": " + std::strerror(errno ? errno : ENOENT));
  std::string data;
  char chunk[1 << 16];
  int n;
  while ((n = gzread(file, chunk, sizeof chunk)) > 0)
    data.append(chunk, static_cast<std::size_t>(n));
  int error = Z_OK;
  // gzerror is read before gzclose because closing frees the handle its message belongs to; a
  // negative n marks a read error, while zero ends the data.
  const std::string message = n < 0 ? gzerror(file, &error) : "";
  gzclose(file);
  if (n < 0) throw ImportError(path + ": cannot decompress: " + message);
  return data;
}

// Decodes a dictd number: base 64, most significant digit first.
bool decodeNumber(const std::string& text, std::size_t& value) {
  static const std::string kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // At most 10 digits, that is 60 bits, so the value fits a 64-bit size_t; "BA" gives 1 * 64 + 0 =
  // 64.
  if (text.empty() || text.size() > 10) return false;
  value = 0;
  for (char c : text) {
    const std::size_t digit = kDigits.find(c);
    if (digit == std::string::npos) return false;
    value = value * 64 + digit;
  }
  return true;
}

std::string trim(const std::string& text) {
  // Unlike zefirano::trim, this also strips tab and CR, so lines of files with CRLF line ends lose
  // their CR.
  const std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// A sense line without its number ("2. Etiopia" gives "Etiopia").
std::string senseText(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  // The number is dropped only when ". " follows it; "2.x" and a bare "3." are kept whole.
  if (i > 0 && i + 1 < line.size() && line[i] == '.' && line[i + 1] == ' ')
    return trim(line.substr(i + 2));
  return trim(line);
}

std::vector<std::string> splitAlternatives(const std::string& sense) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (;;) {
    // Only a comma followed by a blank separates: "house, home,flat" gives "house" and
    // "home,flat"; empty parts from ", , " are removed after the loop.
    const std::size_t comma = sense.find(", ", begin);
    parts.push_back(
        trim(sense.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin)));
    if (comma == std::string::npos) break;
    begin = comma + 2;
  }
  parts.erase(std::remove(parts.begin(), parts.end(), std::string()), parts.end());
  return parts;
}

// Transliterates one character that Windows-1252 cannot hold; empty when it cannot.
std::string transliterate(char32_t c) {
  std::string utf8;
  appendUtf8(utf8, c);
  iconv_t converter = iconv_open("WINDOWS-1252//TRANSLIT", "UTF-8");
  // Each call opens and closes its own converter, so no state carries over between characters.
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  char out[16];
  char* in = utf8.data();
  std::size_t inLeft = utf8.size();
  char* outPointer = out;
  // A transliteration longer than 16 bytes makes iconv fail, and the result is then empty.
  std::size_t outLeft = sizeof out;
  const std::size_t done = iconv(converter, &in, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  if (done == static_cast<std::size_t>(-1)) return {};
  std::string result(out, static_cast<std::size_t>(outPointer - out));
  // glibc writes '?' for what it cannot transliterate either.
  if (result.empty() || result == "?") return {};
  return result;
}

}  // namespace

std::vector<DictdEntry> readDictd(const std::string& indexPath) {
  const std::string index = readWholeFile(indexPath);
  std::string base = indexPath;
  if (base.size() > 6 && base.compare(base.size() - 6, 6, ".index") == 0)
    base.resize(base.size() - 6);
  std::string data;
  if (fs::exists(base + ".dict.dz")) {
    data = readCompressed(base + ".dict.dz");
  } else if (fs::exists(base + ".dict")) {
    data = readWholeFile(base + ".dict");
  } else {
    throw ImportError(indexPath + ": no " + base + ".dict.dz or " + base + ".dict beside it");
  }

  std::vector<DictdEntry> entries;
  std::size_t lineNumber = 0;
  std::size_t begin = 0;
  while (begin < index.size()) {
    std::size_t end = index.find('\n', begin);
    if (end == std::string::npos) end = index.size();
    const std::string line = index.substr(begin, end - begin);
    begin = end + 1;
    // Blank lines are counted too, so the numbers in messages match the lines of the file.
    ++lineNumber;
    if (trim(line).empty()) continue;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 =
        tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
    std::size_t offset = 0;
    std::size_t length = 0;
    // A line is headword, TAB, offset, TAB, length; only the length field is trimmed, since it
    // ends the line and may carry a CR.
    if (tab2 == std::string::npos ||
        !decodeNumber(line.substr(tab1 + 1, tab2 - tab1 - 1), offset) ||
        !decodeNumber(trim(line.substr(tab2 + 1)), length)) {
      throw ImportError(indexPath + ":" + std::to_string(lineNumber) + ": malformed index line");
    }
    // Written as length > size - offset so that the sum cannot overflow; an offset equal to the
    // data size passes only with length 0.
    if (offset > data.size() || length > data.size() - offset) {
      throw ImportError(indexPath + ":" + std::to_string(lineNumber) +
                        ": entry lies outside the dictionary data");
    }
    DictdEntry entry;
    entry.headword = trim(line.substr(0, tab1));
    // dictd keeps information about the database under such headwords, so they give no entries.
    if (entry.headword.rfind("00database", 0) == 0 || entry.headword.rfind("00-database", 0) == 0)
      continue;
    // The body: the headword line (with its pronunciation), then one sense a line.
    const std::string body = data.substr(offset, length);
    // Sense lines begin after the first newline; a body without one still yields an entry, with no
    // senses.
    std::size_t at = body.find('\n');
    while (at != std::string::npos && at < body.size()) {
      const std::size_t stop = body.find('\n', at + 1);
      const std::string sense = senseText(
          body.substr(at + 1, stop == std::string::npos ? std::string::npos : stop - at - 1));
      // Empty lines, and lines such as "2. " that hold only a number, give no sense.
      if (!sense.empty()) entry.senses.push_back(sense);
      at = stop;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string DictionaryBuilder::toWindows1252(const std::string& utf8) {
  std::string out;
  char32_t c = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    if (!nextUtf8Character(utf8, i, c)) {
      // Malformed bytes are dropped here, whereas windows1252FromUtf8 writes '?' for each one.
      ++counts_.dropped;  // a malformed byte
      continue;
    }
    const char byte = windows1252FromUnicode(c);
    // windows1252FromUnicode also gives '?' for a real question mark, which is kept as it is.
    if (byte == '?' && c != U'?') {
      const std::string written = transliterate(c);
      if (written.empty()) {
        ++counts_.dropped;
      } else {
        ++counts_.transliterated;
        // '=' is turned into '-' here too, because " == " separates the parts of a written line.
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

void DictionaryBuilder::add(const std::string& englishUtf8, const std::string& italianUtf8) {
  // The English part as a user's selection becomes a query, so that the lookup finds it.
  const std::string english = upperCaseLetters(CleanQuery(toWindows1252(englishUtf8)));
  // By now tabs and CRs have become blanks, so only blanks remain to strip.
  const std::string italian = trim(toWindows1252(italianUtf8));
  // A slash names no file, and a blank at the start cannot be selected on its own.
  if (english.empty() || italian.empty() || english[0] == '/' || english[0] == ' ') {
    ++counts_.skippedEntries;
    return;
  }
  // operator[] creates the list on first use; a repeated Italian text is ignored, so the senses
  // keep the order in which they first came.
  std::vector<std::string>& senses = entries_[english];
  if (std::find(senses.begin(), senses.end(), italian) == senses.end()) senses.push_back(italian);
}

void DictionaryBuilder::addEnglishItalian(const DictdEntry& entry) {
  for (const std::string& sense : entry.senses) add(entry.headword, sense);
}

void DictionaryBuilder::addItalianEnglish(const DictdEntry& entry) {
  for (const std::string& sense : entry.senses) {
    // Each comma-separated alternative becomes an English key: headword "casa" with the sense
    // "house, home" adds "casa" under the keys made from "house" and from "home".
    for (const std::string& english : splitAlternatives(sense)) add(english, entry.headword);
  }
}

std::map<std::string, std::size_t> DictionaryBuilder::write(const std::string& folder) const {
  const fs::path target = fs::absolute(folder).lexically_normal();
  const fs::path parent = target.parent_path();
  std::error_code error;
  // Errors are ignored here; a parent that cannot be made shows up when create_directory fails
  // just after.
  fs::create_directories(parent, error);
  std::random_device random;
  // The random suffix gives a fresh folder beside the target, so the final rename stays within one
  // parent folder.
  const fs::path fresh = parent / (target.filename().string() + ".new-" + std::to_string(random()));
  if (!fs::create_directory(fresh, error)) {
    throw ImportError(fresh.string() + ": cannot create the folder: " + error.message());
  }
  const DictionaryFolder files(fresh.string());
  std::map<std::string, std::string> contents;  // file path to bytes
  std::map<std::string, std::size_t> perFile;
  for (unsigned char initial : kSweepInitials) {
    // Every initial in kSweepInitials gets an entry, so its file is written even when no English
    // part begins with it.
    contents[files.filePath(std::string(1, static_cast<char>(initial)))];
  }
  // std::map keeps the English parts sorted byte by byte.
  for (const auto& [english, senses] : entries_) {
    // Each line reads english, " == ", then the senses joined by "; ", ended by CRLF; add
    // guarantees a nonempty English part for substr(0, 1).
    std::string line = english + " == ";
    for (std::size_t i = 0; i < senses.size(); ++i) line += (i ? "; " : "") + senses[i];
    contents[files.filePath(english.substr(0, 1))] += line + "\r\n";
  }
  try {
    for (const auto& [path, bytes] : contents) {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.close();
      if (!out) throw ImportError(path + ": cannot write");
      perFile[fs::path(path).filename().string()] =
          static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    }
    // Into place only once complete; an older folder goes only then.
    fs::path old;
    if (fs::exists(target)) {
      old = parent / (target.filename().string() + ".old-" + std::to_string(random()));
      // The old folder is moved aside first because renaming onto an existing nonempty directory
      // fails.
      fs::rename(target, old);
    }
    fs::rename(fresh, target);
    if (!old.empty()) fs::remove_all(old);
  } catch (const fs::filesystem_error& failure) {
    // The error_code overload keeps a failed cleanup from replacing the exception being reported.
    fs::remove_all(fresh, error);
    throw ImportError(failure.what());
  } catch (...) {
    // An ImportError from a failed write, or any other exception, passes on unchanged once the
    // fresh folder is removed.
    fs::remove_all(fresh, error);
    throw;
  }
  return perFile;
}

}  // namespace zefirano::import
