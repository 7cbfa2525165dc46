// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/suggestionworker.h"

#include <exception>

#include "suggest/suggestions.h"
#include "text/windows1252.h"

namespace zefirano {

void SuggestionWorker::suggest(quint64 request, const std::string& query,
                               const zefirano::DictionaryFolder& folder) {
  if (request != latest_->load()) return;
  QStringList words;
  try {
    for (const std::string& word : zefirano::suggestHeadwords(query, folder, speller_)) {
      words.push_back(QString::fromStdString(zefirano::utf8FromWindows1252(word)));
    }
  } catch (const std::exception&) {
    // The lookup that found nothing has reported any fault of the dictionary: no suggestion.
    words.clear();
  }
  emit suggested(request, words);
}

}  // namespace zefirano
