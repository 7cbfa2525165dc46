// SPDX-License-Identifier: GPL-3.0-or-later
// The spelling suggestions, made away from the window's thread.
#pragma once

#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>
#include <string>

#include "lookup/dictionaryfolder.h"
#include "suggest/speller.h"

namespace zefirano {

// Lives on a thread of its own: the spelling dictionaries are loaded there at the first request
// and kept for the next.
class SuggestionWorker : public QObject {
  Q_OBJECT

 public:
  // latest is the number of the last request made: an older one still waiting is dropped.
  explicit SuggestionWorker(std::shared_ptr<std::atomic<quint64>> latest)
      : latest_(std::move(latest)) {}

  // Finds the suggestions for query (Windows-1252) in folder and sends them with suggested,
  // unless a later request has come meanwhile. A dictionary file that cannot be read gives none.
  void suggest(quint64 request, const std::string& query, const zefirano::DictionaryFolder& folder);

 signals:
  void suggested(quint64 request, const QStringList& words);

 private:
  std::shared_ptr<std::atomic<quint64>> latest_;
  zefirano::Speller speller_;
};

}  // namespace zefirano
