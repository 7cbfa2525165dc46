// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/baseforms.h"

#include <algorithm>
#include <utility>

#include "format/letters.h"
#include "forms/sentencephrases.h"
#include "forms/wordclass.h"
#include "query/readerquery.h"

namespace zefirano {
namespace {

// The candidates of one query: no duplicate, never the query, at most kMaxBaseFormCandidates.
class CandidateList {
 public:
  explicit CandidateList(std::string_view query) : query_(query) {}

  bool full() const { return candidates_.size() >= kMaxBaseFormCandidates; }

  void add(std::string candidate) {
    if (full() || candidate.empty() || candidate == query_) return;
    if (std::find(candidates_.begin(), candidates_.end(), candidate) != candidates_.end()) return;
    candidates_.push_back(std::move(candidate));
  }

  // Adds a candidate known to differ from the query and from every candidate so far.
  void addDistinct(std::string candidate) {
    if (!full()) candidates_.push_back(std::move(candidate));
  }

  // True when candidate is one of the first count candidates.
  bool holdsAmongFirst(const std::string& candidate, std::size_t count) const {
    return std::find(candidates_.begin(), candidates_.begin() + static_cast<std::ptrdiff_t>(count),
                     candidate) != candidates_.begin() + static_cast<std::ptrdiff_t>(count);
  }

  std::size_t size() const { return candidates_.size(); }

  std::vector<std::string> take() { return std::move(candidates_); }

 private:
  std::string_view query_;
  std::vector<std::string> candidates_;
};

// The shortest candidate a rule makes: a rule never leaves a single letter (AS: A, IS: I).
constexpr std::size_t kShortestRuleCandidate = 2;

bool isCapital(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isVowel(char c) {
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

// A consonant that English doubles or drops an E after: W, X and Y are left out (SHOWED,
// FIXED, PLAYED keep their stem as it is).
bool isPlainConsonant(char c) {
  return isCapital(c) && !isVowel(c) && c != 'W' && c != 'X' && c != 'Y';
}

// The words of a query: the spans between blanks (empty ones where blanks are doubled).
std::vector<std::string_view> wordsOf(std::string_view query) {
  std::vector<std::string_view> words;
  for (std::size_t start = 0;;) {
    const std::size_t blank = query.find(' ', start);
    words.push_back(query.substr(start, blank - start));
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  return words;
}

// One guess of a rule or an exception list: the parts of speech whose rule made it (0 for an
// irregular form or a possessive's owner, which are bases whatever they are).
struct Guess {
  std::string text;
  unsigned parts = 0;
  bool irregular = false;
};

// The parts of speech of WordNet's detachment rules: -S, -IES and -ES make nouns and verbs, -MEN
// nouns, -ED and -ING verbs, -ER and -EST adjectives.
constexpr unsigned kNounOrVerb = kNoun | kVerb;

// The candidates one word gives, in order; duplicates are dropped later.
class WordRules {
 public:
  WordRules(const ExceptionTable& exceptions, std::vector<Guess>& out)
      : exceptions_(exceptions), out_(out) {}

  // The word itself (possessive set) or a possessive's owner: only the word's own exceptions
  // are its irregular forms.
  void word(std::string_view word, bool possessive = true) {
    for (std::string_view base : exceptions_.basesOf(word))
      out_.push_back({std::string(base), 0, possessive});
    if (!std::all_of(word.begin(), word.end(), [](char c) { return isCapital(c) || c == '\''; }))
      return;
    if (possessive && (word.ends_with("'S") || word.ends_with("S'"))) {
      const std::string_view owner = word.substr(0, word.size() - (word.back() == 'S' ? 2 : 1));
      if (owner.size() >= kShortestRuleCandidate && owner.find('\'') == std::string_view::npos) {
        out_.push_back({std::string(owner), 0, false});
        this->word(owner, false);
      }
      return;
    }
    if (word.size() < 3 || word.find('\'') != std::string_view::npos) return;
    detach(word);
  }

 private:
  void add(unsigned parts, std::string_view stem, std::string_view ending = {}) {
    if (stem.size() + ending.size() < kShortestRuleCandidate) return;
    std::string candidate(stem);
    candidate += ending;
    out_.push_back({std::move(candidate), parts, false});
  }

  // WordNet's detachment rules, with the -IED, -IER and -IEST endings and the stems of -ED,
  // -ING, -ER and -EST taken apart as the header says.
  void detach(std::string_view word) {
    const auto without = [word](std::size_t count) { return word.substr(0, word.size() - count); };
    if (word.ends_with('S') && !word.ends_with("SS")) add(kNounOrVerb, without(1));
    if (word.ends_with("IES")) add(kNounOrVerb, without(3), "Y");
    if (word.ends_with("ES")) add(kNounOrVerb, without(2));
    if (word.ends_with("MEN")) add(kNoun, without(3), "MAN");
    if (word.ends_with("ED")) {
      stem(kVerb, without(2));
      if (word.ends_with("IED")) add(kVerb, without(3), "Y");
    }
    if (word.ends_with("ING")) stem(kVerb, without(3));
    if (word.ends_with("ER")) {
      stem(kAdjective, without(2));
      if (word.ends_with("IER")) add(kAdjective, without(3), "Y");
    }
    if (word.ends_with("EST")) {
      stem(kAdjective, without(3));
      if (word.ends_with("IEST")) add(kAdjective, without(4), "Y");
    }
  }

  // The stem left by -ED, -ING, -ER or -EST, in the order its last letters suggest.
  void stem(unsigned parts, std::string_view stem) {
    const std::size_t n = stem.size();
    if (n < kShortestRuleCandidate) return;
    const char last = stem[n - 1];
    const char beforeLast = stem[n - 2];
    if (last == beforeLast && isPlainConsonant(last)) {  // STOPP, RUNN, FILL, PASS
      add(parts, stem);
      add(parts, stem.substr(0, n - 1));
      add(parts, stem, "E");
    } else if (isPlainConsonant(last) && isVowel(beforeLast) && (n == 2 || !isVowel(stem[n - 3]))) {
      add(parts, stem, "E");  // HOP, MAK, WRIT, US: HOPE, MAKE, WRITE, USE
      add(parts, stem);
    } else {
      add(parts, stem);  // WANT, SING, COOK, PLAY
      add(parts, stem, "E");
    }
  }

  const ExceptionTable& exceptions_;
  std::vector<Guess>& out_;
};

// The base of word that a rule makes and that is common enough to be shown beside the word's own
// entry, or null: see realBaseForms in the header. guesses are the word's guesses, none of them
// irregular.
const Guess* commonRuleBase(std::string_view word, const std::vector<Guess>& guesses,
                            const LemmaTable& lemmas, const TaggedCountTable& counts) {
  if (isClosedClass(word) || word.find('\'') != std::string_view::npos) return nullptr;
  // The first guess that is a lemma of its rule's part of speech is the word's base: the rules'
  // order already puts HOPE before HOP for HOPED, and TAPE before TAP for TAPED.
  const auto base = std::find_if(guesses.begin(), guesses.end(), [&](const Guess& guess) {
    return (guess.parts & lemmas.partsOf(guess.text)) != 0;
  });
  if (base == guesses.end()) return nullptr;
  if ((wordClassesOf(base->text) & (kClosedClasses & ~kAuxiliary)) != 0) return nullptr;
  // -ER makes agent nouns far more often than comparatives: a word that WordNet has as a noun
  // or a verb (OWNER, STRANGER, NUMBER, BOTHER) is a word of its own, unless WordNet also has it
  // as an adverb, as it has the comparatives CLOSER and LONGER.
  const unsigned wordParts = lemmas.partsOf(word);
  if (base->parts == kAdjective && (wordParts & (kNoun | kVerb)) != 0 && (wordParts & kAdverb) == 0)
    return nullptr;
  unsigned count = 0;
  for (unsigned part : {kNoun, kVerb, kAdjective, kAdverb}) {
    if ((base->parts & part) != 0 && (lemmas.partsOf(base->text) & part) != 0)
      count = std::max(count, counts.countOf(base->text, static_cast<PartOfSpeech>(part)));
  }
  return count >= kCommonBaseCount ? &*base : nullptr;
}

std::vector<std::string> wordCandidates(std::string_view word, const ExceptionTable& exceptions) {
  std::vector<Guess> guesses;
  WordRules(exceptions, guesses).word(word);
  std::vector<std::string> out;
  out.reserve(guesses.size());
  for (Guess& guess : guesses) out.push_back(std::move(guess.text));
  return out;
}

// The real bases of one word: its irregular forms when the exception lists have it (they are
// all its bases there), otherwise a possessive's owner and its bases, and the rules' guesses
// that are lemmas of their rule's part of speech, nouns first, then verbs, adjectives, adverbs.
// With counts, the common base a rule makes (commonRuleBase) comes first, and beside is set.
std::vector<Guess> realBases(std::string_view word, const ExceptionTable& exceptions,
                             const LemmaTable& lemmas, const TaggedCountTable& counts,
                             bool* beside = nullptr) {
  std::vector<Guess> guesses;
  WordRules(exceptions, guesses).word(word);
  std::vector<Guess> bases;
  const auto add = [&bases, word](const Guess& guess) {
    if (guess.text == word) return;
    for (const Guess& known : bases) {
      if (known.text == guess.text) return;
    }
    bases.push_back(guess);
  };
  if (!guesses.empty() && guesses.front().irregular) {
    for (const Guess& guess : guesses) {
      if (guess.irregular) add(guess);
    }
    return bases;
  }
  if (beside != nullptr && !counts.empty()) {
    if (const Guess* common = commonRuleBase(word, guesses, lemmas, counts)) {
      add(*common);
      *beside = !bases.empty();
    }
  }
  for (const Guess& guess : guesses) {
    if (guess.parts == 0) add(guess);
  }
  for (unsigned part : {kNoun, kVerb, kAdjective, kAdverb}) {
    for (const Guess& guess : guesses) {
      if ((guess.parts & part) != 0 && (lemmas.partsOf(guess.text) & part) != 0) add(guess);
    }
  }
  return bases;
}

}  // namespace

std::vector<std::string> baseFormCandidates(std::string_view query,
                                            const ExceptionTable& exceptions) {
  CandidateList list(query);
  const std::vector<std::string_view> words = wordsOf(query);
  if (words.size() == 1) {
    for (std::string& candidate : wordCandidates(query, exceptions)) list.add(std::move(candidate));
    return list.take();
  }

  for (std::string_view base : exceptions.basesOf(query)) list.add(std::string(base));
  const std::size_t wholePhrases = list.size();
  // The first word, the last, then the others from left to right.
  std::vector<std::size_t> order{0, words.size() - 1};
  for (std::size_t i = 1; i + 1 < words.size(); ++i) order.push_back(i);
  for (std::size_t i : order) {
    const std::string_view word = words[i];
    const auto offset = static_cast<std::size_t>(word.data() - query.data());
    const std::string_view before = query.substr(0, offset);
    const std::string_view after = query.substr(offset + word.size());
    std::vector<std::string> replacements;
    for (std::string& candidate : wordCandidates(word, exceptions)) {
      if (list.full()) return list.take();
      if (candidate == word ||
          std::find(replacements.begin(), replacements.end(), candidate) != replacements.end())
        continue;
      std::string phrase;
      phrase.reserve(before.size() + candidate.size() + after.size());
      phrase.append(before).append(candidate).append(after);
      // A phrase whose replacement has no blank keeps the query's number of words and differs
      // from the query in word i alone: it cannot equal a phrase made at another word, so only
      // the whole-phrase exceptions need comparing, not every long phrase with every other.
      const bool sameWordCount = candidate.find(' ') == std::string::npos;
      replacements.push_back(std::move(candidate));
      if (!sameWordCount) {
        list.add(std::move(phrase));
      } else if (!list.holdsAmongFirst(phrase, wholePhrases)) {
        list.addDistinct(std::move(phrase));
      }
    }
  }
  return list.take();
}

std::vector<std::string> baseFormCandidates(std::string_view query) {
  return baseFormCandidates(query, ExceptionTable::wordNet());
}

BaseFormList realBaseForms(std::string_view query, const ExceptionTable& exceptions,
                           const LemmaTable& lemmas) {
  return realBaseForms(query, exceptions, lemmas, TaggedCountTable::none());
}

BaseFormList realBaseForms(std::string_view query, const ExceptionTable& exceptions,
                           const LemmaTable& lemmas, const TaggedCountTable& counts) {
  BaseFormList result;
  CandidateList list(query);
  const std::vector<std::string_view> words = wordsOf(query);
  if (words.size() == 1) {
    bool commonBeside = false;
    std::vector<Guess> bases = realBases(query, exceptions, lemmas, counts, &commonBeside);
    for (Guess& base : bases) {
      const std::size_t before = list.size();
      const bool irregular = base.irregular;
      list.add(std::move(base.text));
      if (irregular && list.size() > before && before == result.besideEntry) ++result.besideEntry;
    }
    if (commonBeside && list.size() > 0) result.besideEntry = 1;
    result.bases = list.take();
    return result;
  }
  for (std::string_view base : exceptions.basesOf(query)) list.add(std::string(base));
  result.besideEntry = list.size();
  std::vector<std::size_t> order{0, words.size() - 1};
  for (std::size_t i = 1; i + 1 < words.size(); ++i) order.push_back(i);
  for (std::size_t i : order) {
    const std::string_view word = words[i];
    const auto offset = static_cast<std::size_t>(word.data() - query.data());
    for (const Guess& base : realBases(word, exceptions, lemmas, counts)) {
      if (list.full()) break;
      std::string phrase(query.substr(0, offset));
      phrase.append(base.text).append(query.substr(offset + word.size()));
      list.add(std::move(phrase));
    }
  }
  result.bases = list.take();
  return result;
}

BaseFormList realBaseForms(std::string_view query) {
  const ExceptionTable& exceptions = ExceptionTable::wordNet();
  const LemmaTable& lemmas = LemmaTable::wordNet();
  BaseFormList result;
  if (lemmas.empty()) {
    // Without WordNet's lemmas nothing tells a base from a guess: the first guess that has an
    // entry stands in for the word, as the lookup with base forms has always done.
    result.bases = baseFormCandidates(query, exceptions);
    result.everyBase = false;
  } else {
    result = realBaseForms(query, exceptions, lemmas, TaggedCountTable::wordNet());
  }
  // An accented word without an entry of its own: the word with plain letters, and its bases.
  const std::string folded = foldAccents(query);
  if (folded != query) {
    CandidateList list(query);
    for (std::string& base : result.bases) list.add(std::move(base));
    list.add(folded);
    std::vector<std::string> foldedBases = lemmas.empty()
                                               ? baseFormCandidates(folded, exceptions)
                                               : realBaseForms(folded, exceptions, lemmas).bases;
    for (std::string& base : foldedBases) list.add(std::move(base));
    result.bases = list.take();
  }
  return result;
}

LookupOptions readerLookupOptions(bool baseForms) {
  LookupOptions options;
  options.baseForms = baseForms;
  options.baseFormList = [](std::string_view query) { return realBaseForms(query); };
  options.phraseList = [](std::string_view query, const LookupContext& context) {
    return sentencePhrases(query, context);
  };
  return options;
}

}  // namespace zefirano
