// SPDX-License-Identifier: GPL-3.0-or-later
// Italian queries for the reverse dictionary: elisions opened and base forms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lookup/runlookup.h"

namespace zefirano {

// Returns the query for an Italian selection (Windows-1252): cleaned as the reader's lookup
// cleans one (quotes and punctuation at both ends, ’ as '), letters in capitals, accents kept
// (città: CITTÀ).
std::string italianQueryFromSelection(std::string_view selection);

// Returns the word an elided article, preposition or pronoun stands before (DELL'ACQUA: ACQUA,
// L'ANNO: ANNO, C'È: È), or an empty string when query (capitals) opens with none.
std::string openElision(std::string_view query);

// Returns the candidate base forms of an Italian query (Windows-1252, capitals), in the order
// they are to be tried, each once and never the query: first the irregular forms' bases of a
// table (VADO: ANDARE, FATTO: FARE, UOMINI: UOMO), then those of the rules for plurals,
// feminines, participles, gerunds and the regular conjugations (CASE: CASA, BELLE: BELLO,
// ANDATO: ANDARE, PARLAVANO: PARLARE). They are guesses: only those the reverse dictionary
// holds are words. The number of irregular bases is stored in irregular when given.
std::vector<std::string> italianBaseFormCandidates(std::string_view query,
                                                   std::size_t* irregular = nullptr);

// The bases the reverse lookup shows for query: the word after an opened elision, then the
// candidates of that word (or of the query). The opened word and the irregular bases come
// beside the query's own entry; every other base that has an entry stands in for a query with
// none.
BaseFormList italianBaseForms(std::string_view query);

// The lookup options of the Italian direction: the query's entry, then its bases.
LookupOptions italianLookupOptions();

}  // namespace zefirano
