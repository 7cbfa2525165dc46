// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/importrun.h"

#include "importer/dictdreader.h"
#include "importer/importerror.h"
#include "importer/outputfolder.h"
#include "importer/reversedictionary.h"
#include "importer/supplement.h"

namespace zefirano::import {

// Every input path is checked against the output folder before anything is read. Then dictd
// sources, supplements and corrections go into one builder. The folder is created only after that,
// written, and committed last.
ImportReport runImport(const ImportOptions& options, const std::function<void()>& onWait) {
  OutputFolder output(options.output, onWait);
  for (const DictdSource& source : options.sources) {
    output.checkNotInside(source.index);
    for (const std::string& data : dictdDataPaths(source.index)) output.checkNotInside(data);
  }
  for (const std::string& supplement : options.supplements) output.checkNotInside(supplement);
  if (!options.corrections.empty()) output.checkNotInside(options.corrections);
  EnglishFrequencies frequencies;
  for (const std::string& list : options.frequencies) {
    output.checkNotInside(list);
    frequencies.read(list);
  }

  ImportReport report;
  DictionaryBuilder builder;
  // Each dictd source begins its own source, so translations are ordered by the order of
  // options.sources.
  for (const DictdSource& source : options.sources) {
    builder.beginSource();
    readDictd(source.index, [&](const DictdEntry& entry) {
      ++report.entriesRead;
      if (source.inverted) {
        builder.addItalianEnglish(entry);
      } else {
        builder.addEnglishItalian(entry);
      }
    });
  }
  // The same key function checks supplement lines and resolves corrections, so both match the
  // headwords the builder keeps.
  const HeadwordKey keyOf = [&](std::string_view english) { return builder.keyOf(english); };
  for (const std::string& supplement : options.supplements) {
    // Supplements come after every dictd source and are marked authoritative, so the English parts
    // they give replace what the dictd sources gave.
    builder.beginSource(true);
    readSupplement(supplement, [&](const SupplementEntry& entry) {
      ++report.entriesRead;
      // A line for no headword would be left out without a word.
      if (keyOf(entry.english).empty()) {
        throw ImportError("'" + entry.english + "' names no headword");
      }
      builder.addTranslations(entry.english, entry.italian, entry.line);
    });
  }
  // Corrections run after all sources have been added, since they decide only over parts that no
  // supplement gives.
  if (!options.corrections.empty()) {
    std::vector<Correction> corrections;
    readCorrections(options.corrections, keyOf,
                    [&](const Correction& correction) { corrections.push_back(correction); });
    builder.applyCorrections(corrections);
    report.corrected = true;
  }
  // This is checked before create, so an import with nothing to write creates no folder.
  if (builder.headwords() == 0) {
    throw ImportError(options.output + ": nothing to write: no entry has a usable English part");
  }
  const int folder = output.create();
  ReverseDictionary reverse(&frequencies);
  if (options.reverse) {
    // The reverse dictionary is fed each merged line as it is written. It therefore derives from
    // the final lines, and it is written into the same temporary folder before the commit.
    report.linesPerFile = builder.write(folder, output.temporaryPath(),
                                        [&](std::string_view english, std::string_view italian) {
                                          reverse.addLine(english, italian);
                                        });
    report.reverseLinesPerFile = reverse.write(folder, output.temporaryPath());
  } else {
    report.linesPerFile = builder.write(folder, output.temporaryPath());
  }
  output.commit();
  report.counts = builder.counts();
  report.warnings = output.warnings();
  // Each headword whose senses were cut adds one warning after the folder's own warnings.
  for (const std::string& english : builder.cutHeadwords()) {
    report.warnings.push_back(english + ": senses past " + std::to_string(kMaxMergedLine) +
                              " bytes left out");
  }
  return report;
}

}  // namespace zefirano::import
