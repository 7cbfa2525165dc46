// SPDX-License-Identifier: GPL-3.0-or-later
// The spelling suggestions, made away from the window's thread.
#pragma once

#include <QObject>
#include <QStringList>
#include <string>

#include "lookup/dictionaryfolder.h"
#include "suggest/speller.h"

// Lives on a thread of its own: the spelling dictionaries are loaded there at the first request
// and kept for the next.
class SuggestionWorker : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Finds the suggestions for query (Windows-1252) in folder and sends them with suggested.
  // A dictionary file that cannot be read gives none.
  void suggest(quint64 request, const std::string& query, const zefirano::DictionaryFolder& folder);

 signals:
  void suggested(quint64 request, const QStringList& words);

 private:
  zefirano::Speller speller_;
};
