// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/italianforms.h"

#include <algorithm>
#include <array>

#include "format/letters.h"
#include "query/selectionquery.h"

namespace zefirano {
namespace {

// The words Italian elides before a vowel, in capitals, without their apostrophe.
constexpr std::array<std::string_view, 30> kElided = {
    "L",     "UN",    "D", "DELL",  "DALL",  "NELL", "SULL", "ALL",    "COLL",  "PELL",
    "TRALL", "FRALL", "C", "QUEST", "QUELL", "BELL", "SANT", "NESSUN", "ALCUN", "CIASCUN",
    "M",     "T",     "S", "V",     "N",     "CH",   "GL",   "DOV",    "COM",   "QUAL"};

// Irregular forms and their bases, in capitals (Windows-1252: È is \xC8, Ò \xD2, À \xC0).
struct Irregular {
  // The inflected spelling, compared whole and byte for byte with the query, so it must be in
  // capitals and Windows-1252 as queries are.
  std::string_view form;
  // The lemma offered for form, in the same capitals and encoding.
  std::string_view base;
};
// Scanned in full for every query, so the table needs no sorting and its row order is the order of
// the irregular candidates.
constexpr Irregular kIrregular[] = {
    // essere, avere
    {"SONO", "ESSERE"},
    {"SEI", "ESSERE"},
    {"\xC8", "ESSERE"},
    {"SIAMO", "ESSERE"},
    {"SIETE", "ESSERE"},
    {"ERO", "ESSERE"},
    {"ERI", "ESSERE"},
    {"ERA", "ESSERE"},
    {"ERAVAMO", "ESSERE"},
    {"ERAVATE", "ESSERE"},
    {"ERANO", "ESSERE"},
    {"FUI", "ESSERE"},
    {"FU", "ESSERE"},
    {"FURONO", "ESSERE"},
    {"SAR\xD2", "ESSERE"},
    {"SAR\xC0", "ESSERE"},
    {"SAREBBE", "ESSERE"},
    {"SIA", "ESSERE"},
    {"SIANO", "ESSERE"},
    {"FOSSE", "ESSERE"},
    {"STATO", "ESSERE"},
    {"HO", "AVERE"},
    {"HAI", "AVERE"},
    {"HA", "AVERE"},
    {"ABBIAMO", "AVERE"},
    {"AVETE", "AVERE"},
    {"HANNO", "AVERE"},
    {"EBBI", "AVERE"},
    {"EBBE", "AVERE"},
    {"EBBERO", "AVERE"},
    {"AVR\xD2", "AVERE"},
    {"AVR\xC0", "AVERE"},
    {"AVREBBE", "AVERE"},
    {"ABBIA", "AVERE"},
    // andare, fare, dire, dare, stare, venire, uscire, tenere
    {"VADO", "ANDARE"},
    {"VAI", "ANDARE"},
    {"VA", "ANDARE"},
    {"VANNO", "ANDARE"},
    {"VADA", "ANDARE"},
    {"VADANO", "ANDARE"},
    {"ANDR\xD2", "ANDARE"},
    {"ANDR\xC0", "ANDARE"},
    {"FACCIO", "FARE"},
    {"FAI", "FARE"},
    {"FA", "FARE"},
    {"FACCIAMO", "FARE"},
    {"FATE", "FARE"},
    {"FANNO", "FARE"},
    {"FATTO", "FARE"},
    {"FECI", "FARE"},
    {"FECE", "FARE"},
    {"FECERO", "FARE"},
    {"FACEVA", "FARE"},
    {"FACEVO", "FARE"},
    {"FAR\xD2", "FARE"},
    {"FAR\xC0", "FARE"},
    {"FACCIA", "FARE"},
    {"DICO", "DIRE"},
    {"DICI", "DIRE"},
    {"DICE", "DIRE"},
    {"DICIAMO", "DIRE"},
    {"DITE", "DIRE"},
    {"DICONO", "DIRE"},
    {"DETTO", "DIRE"},
    {"DISSI", "DIRE"},
    {"DISSE", "DIRE"},
    {"DISSERO", "DIRE"},
    {"DICEVA", "DIRE"},
    {"DO", "DARE"},
    {"DAI", "DARE"},
    {"D\xC0", "DARE"},
    {"DANNO", "DARE"},
    {"DIEDI", "DARE"},
    {"DIEDE", "DARE"},
    {"STO", "STARE"},
    {"STAI", "STARE"},
    {"STA", "STARE"},
    {"STANNO", "STARE"},
    {"STETTE", "STARE"},
    {"VENGO", "VENIRE"},
    {"VIENI", "VENIRE"},
    {"VIENE", "VENIRE"},
    {"VENGONO", "VENIRE"},
    {"VENUTO", "VENIRE"},
    {"VENNE", "VENIRE"},
    {"VENNERO", "VENIRE"},
    {"VERR\xD2", "VENIRE"},
    {"VERR\xC0", "VENIRE"},
    {"ESCO", "USCIRE"},
    {"ESCI", "USCIRE"},
    {"ESCE", "USCIRE"},
    {"ESCONO", "USCIRE"},
    {"TENGO", "TENERE"},
    {"TIENI", "TENERE"},
    {"TIENE", "TENERE"},
    {"TENGONO", "TENERE"},
    // volere, potere, dovere, sapere
    {"VOGLIO", "VOLERE"},
    {"VUOI", "VOLERE"},
    {"VUOLE", "VOLERE"},
    {"VOGLIAMO", "VOLERE"},
    {"VOGLIONO", "VOLERE"},
    {"VOLLE", "VOLERE"},
    {"VORREI", "VOLERE"},
    {"POSSO", "POTERE"},
    {"PUOI", "POTERE"},
    {"PU\xD2", "POTERE"},
    {"POSSIAMO", "POTERE"},
    {"POSSONO", "POTERE"},
    {"POTREI", "POTERE"},
    {"DEVO", "DOVERE"},
    {"DEVI", "DOVERE"},
    {"DEVE", "DOVERE"},
    {"DOBBIAMO", "DOVERE"},
    {"DEVONO", "DOVERE"},
    {"DOVREI", "DOVERE"},
    {"SO", "SAPERE"},
    {"SAI", "SAPERE"},
    {"SA", "SAPERE"},
    {"SAPPIAMO", "SAPERE"},
    {"SANNO", "SAPERE"},
    {"SEPPE", "SAPERE"},
    // irregular participles and past forms
    {"VISTO", "VEDERE"},
    {"VIDE", "VEDERE"},
    {"VIDI", "VEDERE"},
    {"PRESO", "PRENDERE"},
    {"PRESE", "PRENDERE"},
    {"MESSO", "METTERE"},
    {"MISE", "METTERE"},
    {"SCRITTO", "SCRIVERE"},
    {"LETTO", "LEGGERE"},
    {"RISPOSTO", "RISPONDERE"},
    {"CHIESTO", "CHIEDERE"},
    {"CHIUSO", "CHIUDERE"},
    {"APERTO", "APRIRE"},
    {"MORTO", "MORIRE"},
    {"NATO", "NASCERE"},
    {"VISSUTO", "VIVERE"},
    {"BEVO", "BERE"},
    {"BEVUTO", "BERE"},
    {"RIMASTO", "RIMANERE"},
    {"SCELTO", "SCEGLIERE"},
    {"PERSO", "PERDERE"},
    {"CORSO", "CORRERE"},
    {"SPESO", "SPENDERE"},
    {"DECISO", "DECIDERE"},
    {"SUCCESSO", "SUCCEDERE"},
    {"MOSSO", "MUOVERE"},
    {"ROTTO", "ROMPERE"},
    {"VINTO", "VINCERE"},
    {"OFFERTO", "OFFRIRE"},
    {"TRADOTTO", "TRADURRE"},
    {"POSTO", "PORRE"},
    {"PIACE", "PIACERE"},
    {"PIACCIONO", "PIACERE"},
    {"PIACIUTO", "PIACERE"},
    {"CONOSCIUTO", "CONOSCERE"},
    {"RESO", "RENDERE"},
    {"ACCESO", "ACCENDERE"},
    {"SPENTO", "SPEGNERE"},
    {"DIFESO", "DIFENDERE"},
    {"DISCUSSO", "DISCUTERE"},
    {"ESPRESSO", "ESPRIMERE"},
    {"GIUNTO", "GIUNGERE"},
    {"RAGGIUNTO", "RAGGIUNGERE"},
    {"PROMESSO", "PROMETTERE"},
    {"PERMESSO", "PERMETTERE"},
    {"AMMESSO", "AMMETTERE"},
    {"COMMESSO", "COMMETTERE"},
    {"DIVISO", "DIVIDERE"},
    {"SORRISO", "SORRIDERE"},
    {"UCCISO", "UCCIDERE"},
    {"COLTO", "COGLIERE"},
    {"TOLTO", "TOGLIERE"},
    {"PIANTO", "PIANGERE"},
    {"DIPINTO", "DIPINGERE"},
    {"SPINTO", "SPINGERE"},
    {"STRETTO", "STRINGERE"},
    {"CONDOTTO", "CONDURRE"},
    {"PRODOTTO", "PRODURRE"},
    {"RIDOTTO", "RIDURRE"},
    {"INTRODOTTO", "INTRODURRE"},
    {"PROPOSTO", "PROPORRE"},
    {"COMPOSTO", "COMPORRE"},
    {"ESPOSTO", "ESPORRE"},
    {"SCOPERTO", "SCOPRIRE"},
    {"COPERTO", "COPRIRE"},
    {"SOFFERTO", "SOFFRIRE"},
    {"APPARSO", "APPARIRE"},
    {"CRESCIUTO", "CRESCERE"},
    {"CADUTO", "CADERE"},
    // irregular plurals
    {"UOMINI", "UOMO"},
    {"MANI", "MANO"},
    {"UOVA", "UOVO"},
    {"DEI", "DIO"},
    {"BUOI", "BUE"},
    {"MOGLI", "MOGLIE"},
    {"ALI", "ALA"},
    {"ARMI", "ARMA"},
    {"DITA", "DITO"},
    {"LABBRA", "LABBRO"},
    {"BRACCIA", "BRACCIO"},
    {"GINOCCHIA", "GINOCCHIO"},
    {"OSSA", "OSSO"},
    {"LENZUOLA", "LENZUOLO"},
    {"PAIA", "PAIO"},
    {"CENTINAIA", "CENTINAIO"},
    {"MIGLIAIA", "MIGLIAIO"},
    {"AMICI", "AMICO"},
    {"NEMICI", "NEMICO"},
    {"MEDICI", "MEDICO"},
    {"GRECI", "GRECO"},
    {"PORCI", "PORCO"},
    {"BUONI", "BUONO"},
    {"BUONA", "BUONO"},
    {"BUONE", "BUONO"},
    {"MIGLIORI", "MIGLIORE"},
};

// A rule: a word ending in suffix may be the base stem + ending, for each ending.
struct Rule {
  // Matched at the end of the query; what is left before it is the stem, which keeps at least two
  // bytes.
  std::string_view suffix;
  std::array<std::string_view, 4> endings;
};
// Longer suffixes first; nouns and adjectives before verbs where a suffix serves both.
constexpr Rule kRules[] = {
    {"EREBBERO", {"ARE", "ERE"}},
    {"IREBBERO", {"IRE"}},
    {"ASSERO", {"ARE"}},
    {"ESSERO", {"ERE"}},
    {"ISSERO", {"IRE"}},
    {"ERANNO", {"ARE", "ERE"}},
    {"IRANNO", {"IRE"}},
    {"AVAMO", {"ARE"}},
    {"AVATE", {"ARE"}},
    {"AVANO", {"ARE"}},
    {"EVAMO", {"ERE"}},
    {"EVATE", {"ERE"}},
    {"EVANO", {"ERE"}},
    {"IVAMO", {"IRE"}},
    {"IVATE", {"IRE"}},
    {"IVANO", {"IRE"}},
    {"ARONO", {"ARE"}},
    {"ERONO", {"ERE"}},
    {"IRONO", {"IRE"}},
    {"ISCONO", {"IRE"}},
    {"EREBBE", {"ARE", "ERE"}},
    {"IREBBE", {"IRE"}},
    {"EREMO", {"ARE", "ERE"}},
    {"ERETE", {"ARE", "ERE"}},
    {"IREMO", {"IRE"}},
    {"IRETE", {"IRE"}},
    {"HEREI", {"ARE"}},
    {"EREI", {"ARE", "ERE"}},
    {"IREI", {"IRE"}},
    {"HER\xD2", {"ARE"}},
    {"HER\xC0", {"ARE"}},
    {"ER\xD2", {"ARE", "ERE"}},
    {"ER\xC0", {"ARE", "ERE"}},
    {"IR\xD2", {"IRE"}},
    {"IR\xC0", {"IRE"}},
    {"HIAMO", {"ARE"}},
    {"IAMO", {"ARE", "ERE", "IRE", "IARE"}},
    {"TRICE", {"TORE"}},
    {"TRICI", {"TORE", "TRICE"}},
    {"ANDO", {"ARE"}},
    {"ENDO", {"ERE", "IRE"}},
    {"ATO", {"ARE"}},
    {"ATA", {"ARE", "ATO"}},
    {"ATI", {"ARE", "ATO"}},
    {"ATE", {"ARE", "ATA", "ATO"}},
    {"UTO", {"ERE"}},
    {"UTA", {"ERE", "UTO"}},
    {"UTI", {"ERE", "UTO"}},
    {"UTE", {"ERE", "UTA", "UTO"}},
    {"ITO", {"IRE"}},
    {"ITA", {"IRE", "ITO"}},
    {"ITI", {"IRE", "ITO"}},
    {"ITE", {"IRE", "ITA", "ITO"}},
    {"AVO", {"ARE"}},
    {"AVI", {"ARE"}},
    {"AVA", {"ARE"}},
    {"EVO", {"ERE"}},
    {"EVI", {"ERE"}},
    {"EVA", {"ERE"}},
    {"IVO", {"IRE"}},
    {"IVI", {"IRE"}},
    {"IVA", {"IRE"}},
    {"ISCO", {"IRE"}},
    {"ISCI", {"IRE"}},
    {"ISCE", {"IRE"}},
    {"ANO", {"ARE"}},
    {"ONO", {"ERE", "IRE"}},
    {"ETE", {"ERE"}},
    {"CHI", {"CO", "CARE"}},
    {"GHI", {"GO", "GARE"}},
    {"CHE", {"CA", "CO"}},
    {"GHE", {"GA", "GO"}},
    {"CE", {"CIA", "CE"}},
    {"GE", {"GIA", "GE"}},
    {"I", {"O", "E", "A", "IO"}},
    {"E", {"A", "O"}},
    {"A", {"O"}},
    {"O", {"ARE", "ERE", "IRE"}},
    {"I", {"ARE", "ERE", "IRE", "IARE"}},
    {"E", {"ERE", "IRE"}},
    {"A", {"ARE"}},
};

// Appends candidate unless it is empty, equal to query or already listed, so the first source to
// give a base fixes its place: for CANTATE the rule ATE gives CANTARE, CANTATA, CANTATO, the first
// E rule's CANTATA and CANTATO are dropped, and the second E rule adds CANTATERE and CANTATIRE.
void addOnce(std::vector<std::string>& list, std::string candidate, std::string_view query) {
  if (candidate.empty() || candidate == query) return;
  if (std::find(list.begin(), list.end(), candidate) == list.end())
    list.push_back(std::move(candidate));
}

}  // namespace

std::string italianQueryFromSelection(std::string_view selection) {
  return queryFromSelection(selection, true);
}

// Only the first apostrophe counts, and it needs bytes on both sides and no blank right after it:
// PO', 'NTA and QUEST' ANNO all give an empty string.
std::string openElision(std::string_view query) {
  const std::size_t apostrophe = query.find('\'');
  if (apostrophe == std::string_view::npos || apostrophe == 0 || apostrophe + 1 >= query.size() ||
      query[apostrophe + 1] == ' ')
    return {};
  const std::string_view before = query.substr(0, apostrophe);
  // The text before the apostrophe must be exactly one kElided entry, so DELL'ACQUA opens but DI
  // DELL'ACQUA gives an empty string.
  if (std::find(kElided.begin(), kElided.end(), before) == kElided.end()) return {};
  // Everything after the apostrophe is returned, blanks included: L'ANNO SCORSO gives ANNO SCORSO.
  return std::string(query.substr(apostrophe + 1));
}

std::vector<std::string> italianBaseFormCandidates(std::string_view query, std::size_t* irregular) {
  std::vector<std::string> candidates;
  // A form on several rows gives each of their bases, in row order; a repeated base is kept once.
  for (const Irregular& entry : kIrregular) {
    if (entry.form == query) addOnce(candidates, std::string(entry.base), query);
  }
  // Counted before any rule runs, so it covers only the table bases that addOnce kept.
  if (irregular != nullptr) *irregular = candidates.size();
  // Rules are for single words of more than two letters.
  if (query.size() < 3 || query.find(' ') != std::string_view::npos ||
      !std::all_of(query.begin(), query.end(),
                   [](char c) { return isLetter(static_cast<unsigned char>(c)); }))
    return candidates;
  // Every matching rule contributes, not only the longest: CASE passes the size test only for the
  // E rules, which give CASA, CASO, then CASERE, CASIRE.
  for (const Rule& rule : kRules) {
    // A suffix of n bytes needs a query of n + 2 bytes or more: ATO applies to PRATO (stem PR) but
    // not to GATO, which still meets the O rules.
    if (query.size() < rule.suffix.size() + 2 || !query.ends_with(rule.suffix)) continue;
    // stem is a view into query; each candidate copies it before appending an ending.
    const std::string_view stem = query.substr(0, query.size() - rule.suffix.size());
    for (std::string_view ending : rule.endings) {
      // Some endings rebuild the query itself, as the CE rule's second ending does for PACE (PA +
      // CE); addOnce drops those.
      if (!ending.empty()) addOnce(candidates, std::string(stem).append(ending), query);
    }
  }
  return candidates;
}

// For DELL'ACQUA: the opened ACQUA comes first, then its candidates from the A rules, ACQUO and
// ACQUARE; with no irregular base, besideEntry is 1.
BaseFormList italianBaseForms(std::string_view query) {
  BaseFormList list;
  std::string word = openElision(query);
  // The opened word is pushed before any candidate, so it leads the list even when it yields no
  // base of its own.
  if (!word.empty()) list.bases.push_back(word);
  const std::string_view of = word.empty() ? query : std::string_view(word);
  std::size_t irregular = 0;
  for (std::string& base : italianBaseFormCandidates(of, &irregular)) {
    // Candidates never equal of, so none repeats the opened word; addOnce here drops any equal to
    // the original query and keeps each base once.
    addOnce(list.bases, std::move(base), query);
  }
  // The opened word and the irregular bases stand first in bases, so besideEntry counts them: C'È
  // gives È and ESSERE, so 2; the min keeps the count within the list's size.
  list.besideEntry = std::min(list.bases.size(), (word.empty() ? 0 : 1) + irregular);
  list.everyBase = true;
  return list;
}

// Base forms are switched on and computed for each query by italianBaseForms; the lambda captures
// nothing, so the options can outlive this call.
LookupOptions italianLookupOptions() {
  LookupOptions options;
  options.baseForms = true;
  options.baseFormList = [](std::string_view query) { return italianBaseForms(query); };
  return options;
}

}  // namespace zefirano
