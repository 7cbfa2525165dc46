// SPDX-License-Identifier: GPL-3.0-or-later
// The export against the rules of Anki's text import and of RFC 4180.
#include "notebook/flashcards.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/tempfolder.h"

namespace zefirano {
namespace {

using Record = std::vector<std::string>;

// Reads a delimited text as Anki's text import documents it: '#' header lines at the top
// ("#key:value"), then records of fields split at the separator; a field that begins with a
// double quote runs to the next lone double quote and may hold the separator and line ends, a
// doubled quote inside standing for one; a line beginning with '#' is a comment. Fails the test
// on a text that breaks the rules (a quote inside an unquoted field, an unclosed quote).
// RFC 4180 knows no comments: comments is false for it.
std::vector<Record> readDelimited(const std::string& text, char separator, bool comments,
                                  std::vector<std::string>& headers) {
  std::vector<Record> records;
  std::size_t i = 0;
  const auto lineEndAt = [&](std::size_t at) {
    return text[at] == '\n' || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
  };
  bool atTop = true;
  while (i < text.size()) {
    if (comments && text[i] == '#') {
      const std::size_t end = text.find('\n', i);
      if (atTop) headers.push_back(text.substr(i, end - i));
      i = end == std::string::npos ? text.size() : end + 1;
      continue;
    }
    atTop = false;
    Record record(1);
    for (;;) {
      std::string& field = record.back();
      if (text[i] == '"') {
        ++i;
        for (;; ++i) {
          if (i >= text.size()) {
            ADD_FAILURE() << "unclosed quote";
            return records;
          }
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              ++i;
              continue;
            }
            ++i;
            break;
          }
          field += text[i];
        }
      } else {
        while (i < text.size() && text[i] != separator && !lineEndAt(i)) {
          EXPECT_NE(text[i], '"') << "a quote in an unquoted field: " << field;
          field += text[i++];
        }
      }
      if (i >= text.size()) break;
      if (text[i] == separator) {
        ++i;
        record.emplace_back();
        continue;
      }
      EXPECT_TRUE(lineEndAt(i)) << "text after a closing quote";
      i += text[i] == '\r' ? 2 : 1;
      break;
    }
    records.push_back(record);
  }
  return records;
}

const std::vector<KeptWord> kTrickyWords = {
    {"CAT", "gatto; micio", "The cat sat on the mat.", "2026-12-01"},
    {"TAB", "tabulazione", "Press\tTab, then \"Enter\".", "2026-12-02"},
    {"LINE", "riga", "One line\nand another\r\nand a third", "2026-12-03"},
    {"#HASHTAG", "cancelletto", "#1 on the list", "2026-12-04"},
    {"QUOTE", "citazione", "\"Quoted,\" she said", "2026-12-05"},
    {"CAFE", "caff\xC3\xA8", "<b>not html</b> & more", "2026-12-06"},
    {"EMPTY", "vuoto", "", "2026-12-07"},
};

struct FormatCase {
  const char* name;
  ExportFormat format;
  char separator;
  std::vector<std::string> headers;
  const char* lineEnd;
};

class ExportFormats : public ::testing::TestWithParam<FormatCase> {};

// Every field comes back whole, in its order, from a reader that follows the format's rules.
TEST_P(ExportFormats, ReadBackAsTheRulesSay) {
  const std::string text = exportText(kTrickyWords, GetParam().format);
  std::vector<std::string> headers;
  const std::vector<Record> records =
      readDelimited(text, GetParam().separator, GetParam().format == ExportFormat::kAnki, headers);
  EXPECT_EQ(headers, GetParam().headers);
  // Anki's columns are named by their header, a CSV's by its first row.
  const std::size_t first = GetParam().headers.empty() ? 1 : 0;
  ASSERT_EQ(records.size(), kTrickyWords.size() + first);
  if (first == 1) {
    EXPECT_EQ(records[0], (Record{"Inglese", "Frase", "Italiano"}));
  }
  for (std::size_t n = 0; n < kTrickyWords.size(); ++n) {
    const KeptWord& word = kTrickyWords[n];
    EXPECT_EQ(records[n + first], (Record{word.headword, word.sentence, word.senses}));
  }
  // Every record ends with the format's line end, the last one too.
  EXPECT_TRUE(text.ends_with(GetParam().lineEnd));
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportFormats,
                         ::testing::Values(FormatCase{"Anki",
                                                      ExportFormat::kAnki,
                                                      '\t',
                                                      {"#separator:tab", "#html:false",
                                                       "#columns:Inglese\tFrase\tItaliano"},
                                                      "\n"},
                                           FormatCase{"Csv", ExportFormat::kCsv, ',', {}, "\r\n"}),
                         [](const auto& param) { return std::string(param.param.name); });

struct FieldCase {
  const char* name;
  const char* sentence;
  const char* anki;  // the sentence's field as Anki's text file writes it
  const char* csv;   // and as RFC 4180 writes it
};

class ExportedField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ExportedField, IsQuotedOnlyWhereTheFormatNeedsIt) {
  const std::vector<KeptWord> words = {{"WORD", "parola", GetParam().sentence, "2026-12-17"}};
  const std::string anki = exportText(words, ExportFormat::kAnki);
  EXPECT_TRUE(anki.ends_with(std::string("\nWORD\t") + GetParam().anki + "\tparola\n")) << anki;
  const std::string csv = exportText(words, ExportFormat::kCsv);
  EXPECT_EQ(csv, std::string("Inglese,Frase,Italiano\r\nWORD,") + GetParam().csv + ",parola\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ExportedField,
    ::testing::Values(FieldCase{"Plain", "A cat.", "A cat.", "A cat."},
                      FieldCase{"Comma", "Yes, a cat.", "Yes, a cat.", "\"Yes, a cat.\""},
                      FieldCase{"Tab", "a\tb", "\"a\tb\"", "a\tb"},
                      FieldCase{"Newline", "a\nb", "\"a\nb\"", "\"a\nb\""},
                      FieldCase{"Quote", "say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
                      FieldCase{"CommentMark", "#1", "\"#1\"", "#1"},
                      FieldCase{"Html", "<br> &amp;", "<br> &amp;", "<br> &amp;"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ExportFormat, FollowsTheFileName) {
  EXPECT_EQ(exportFormatOf("parole.csv"), ExportFormat::kCsv);
  EXPECT_EQ(exportFormatOf("PAROLE.CSV"), ExportFormat::kCsv);
  EXPECT_EQ(exportFormatOf("parole.txt"), ExportFormat::kAnki);
  EXPECT_EQ(exportFormatOf("csv"), ExportFormat::kAnki);
}

TEST(ExportWords, WritesTheFileInOneStep) {
  testing::TempFolder folder;
  const std::string path = folder.path() + "/parole.csv";
  ASSERT_FALSE(exportWords(kTrickyWords, path));
  EXPECT_EQ(testing::readFile(path), exportText(kTrickyWords, ExportFormat::kCsv));
  // A folder that does not exist: an error, no file.
  const StoreError error = exportWords(kTrickyWords, folder.path() + "/none/parole.txt");
  EXPECT_TRUE(error);
  EXPECT_EQ(error.path, folder.path() + "/none/parole.txt");
}

}  // namespace
}  // namespace zefirano
