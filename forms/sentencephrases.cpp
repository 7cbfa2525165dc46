// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/sentencephrases.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "format/letters.h"
#include "forms/baseforms.h"
#include "forms/wordclass.h"

namespace zefirano {
namespace {

// One word of the sentence, in capitals, and where it stands.
struct Word {
  std::size_t begin = 0;  // in the context's text
  std::size_t end = 0;
  std::string text;
  unsigned part = 0;  // the same number for the words of one part, and never for two sentences
};

bool isWordByte(unsigned char byte) {
  return isLetter(byte) || (byte >= '0' && byte <= '9');
}

// A byte that joins two words' bytes into one word when it stands between them.
bool isJoiner(unsigned char byte) {
  return byte == '\'' || byte == 0x92 || byte == '-' || byte == '.';
}

// Blanks and line ends: they separate the words of a part.
bool isBlank(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == 0xA0;
}

// The words of text[begin, end), with their parts. A word cut by either end of the range is left
// out.
std::vector<Word> wordsOf(std::string_view text, std::size_t begin, std::size_t end) {
  const auto at = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::vector<Word> words;
  unsigned part = 0;
  // Set at a boundary: the next word starts a new part.
  bool newPart = false;
  std::size_t lineFeeds = 0;  // line feeds since the last word
  std::size_t i = begin;
  // A word cut at the start of the range.
  if (i > 0 && i < text.size() && isWordByte(at(i)) &&
      (isWordByte(at(i - 1)) || isJoiner(at(i - 1)))) {
    while (i < end &&
           (isWordByte(at(i)) || (isJoiner(at(i)) && i + 1 < end && isWordByte(at(i + 1))))) {
      ++i;
    }
  }
  while (i < end) {
    const unsigned char byte = at(i);
    if (isWordByte(byte)) {
      Word word;
      word.begin = i;
      while (i < end &&
             (isWordByte(at(i)) || (isJoiner(at(i)) && i + 1 < end && isWordByte(at(i + 1))))) {
        ++i;
      }
      // A word cut at the end of the range.
      if (i == end && end < text.size() &&
          (isWordByte(at(end)) ||
           (isJoiner(at(end)) && end + 1 < text.size() && isWordByte(at(end + 1))))) {
        break;
      }
      word.end = i;
      std::string raw(text.substr(word.begin, word.end - word.begin));
      std::replace(raw.begin(), raw.end(), '\x92', '\'');
      word.text = upperCaseLetters(raw);
      if (newPart) ++part;
      newPart = false;
      lineFeeds = 0;
      word.part = part;
      words.push_back(std::move(word));
      continue;
    }
    // Any mark but a blank ends a part: the ends of sentences (. ! ? …) as well as commas,
    // brackets and quotes. So does an empty line.
    if (byte == '\n') {
      if (++lineFeeds >= 2) newPart = true;
    } else if (!isBlank(byte)) {
      newPart = true;
    }
    ++i;
  }
  return words;
}

// The phrases made so far: each once, never the query, at most kMaxSentencePhrases.
class PhraseList {
 public:
  explicit PhraseList(std::string_view query) : query_(query) {}

  void add(std::string phrase) {
    if (phrases_.size() >= kMaxSentencePhrases || phrase == query_ ||
        std::find(phrases_.begin(), phrases_.end(), phrase) != phrases_.end()) {
      return;
    }
    phrases_.push_back(std::move(phrase));
  }

  std::vector<std::string> take() { return std::move(phrases_); }

 private:
  std::string_view query_;
  std::vector<std::string> phrases_;
};

using BasesOf = std::function<std::vector<std::string>(std::string_view phrase)>;

std::string joined(const std::vector<Word>& words, std::size_t first, std::size_t last) {
  std::string text = words[first].text;
  for (std::size_t i = first + 1; i <= last; ++i) text.append(" ").append(words[i].text);
  return text;
}

// A word that may stand between a verb and its particle: the object, as IT, HER, THE HEATING.
bool mayStandBetween(std::string_view word) {
  const unsigned classes = wordClassesOf(word);
  if ((classes & (kPronoun | kDeterminer)) != 0) return true;
  return (classes & (kPreposition | kParticle | kConjunction | kAuxiliary)) == 0;
}

// A word that begins the object of a preposition: a determiner (THE, A, HIS) or a pronoun that
// is an object (ME, IT, THEM). After ON in "put the book on the table" or "put the book on it",
// ON is a preposition, not the particle of PUT ON; after OUT in "found it out ourselves", OUT is
// the particle.
bool beginsAnObject(std::string_view word) {
  if ((wordClassesOf(word) & kDeterminer) != 0) return true;
  for (std::string_view object : {"ME", "YOU", "HIM", "IT", "US", "THEM", "THEE"}) {
    if (word == object) return true;
  }
  return false;
}

std::vector<std::string> phrasesOf(std::string_view query, const LookupContext& context,
                                   const BasesOf& basesOf, const LemmaTable& lemmas) {
  const std::string_view text = context.text;
  if (query.empty() || context.length == 0 || context.offset >= text.size() ||
      context.length > text.size() - context.offset) {
    return {};
  }
  const std::size_t selectionEnd = context.offset + context.length;
  const std::size_t begin = context.offset > kSentenceReach ? context.offset - kSentenceReach : 0;
  const std::size_t end = std::min(text.size(), selectionEnd + kSentenceReach);
  const std::vector<Word> words = wordsOf(text, begin, end);

  // The selected words: [first, last].
  std::size_t first = words.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].end > context.offset && words[i].begin < selectionEnd) {
      first = std::min(first, i);
      last = i;
    }
  }
  // A selection of several words may hold line ends and doubled blanks: the words count.
  std::string selection;
  for (char c : query) {
    if (!isBlank(static_cast<unsigned char>(c))) {
      selection += c;
    } else if (!selection.empty() && selection.back() != ' ') {
      selection += ' ';
    }
  }
  if (first == words.size() || words[first].part != words[last].part ||
      joined(words, first, last) != selection) {
    return {};
  }
  // The selection's part: [partBegin, partEnd).
  const unsigned part = words[first].part;
  std::size_t partBegin = first;
  while (partBegin > 0 && words[partBegin - 1].part == part) --partBegin;
  std::size_t partEnd = last + 1;
  while (partEnd < words.size() && words[partEnd].part == part) ++partEnd;

  PhraseList phrases(selection);
  const auto addWithBases = [&](const std::string& phrase, bool verbsOnly) {
    const auto keep = [&](const std::string& candidate) {
      return !verbsOnly || lemmas.empty() || (lemmas.partsOf(candidate) & kVerb) != 0;
    };
    if (keep(phrase)) phrases.add(phrase);
    for (std::string& base : basesOf(phrase)) {
      if (keep(base)) phrases.add(std::move(base));
    }
  };

  const std::size_t selected = last - first + 1;
  for (std::size_t length = std::min(kMaxPhraseWords, partEnd - partBegin); length >= 2; --length) {
    if (length < selected) break;
    // Runs [start, start + length) inside the part that hold [first, last].
    const std::size_t lowest = std::max(partBegin, last + 1 >= length ? last + 1 - length : 0);
    for (std::size_t start = lowest; start <= first && start + length <= partEnd; ++start) {
      addWithBases(joined(words, start, start + length - 1), false);
    }
  }
  if (selected != 1) return phrases.take();

  // A verb and its particle with words between them.
  const auto isParticle = [&](std::size_t i) {
    if ((wordClassesOf(words[i].text) & kParticle) == 0) return false;
    return i + 1 >= partEnd || !beginsAnObject(words[i + 1].text);
  };
  const auto pair = [&](std::size_t verb, std::size_t particle) {
    for (std::size_t i = verb + 1; i < particle; ++i) {
      if (!mayStandBetween(words[i].text)) return;
    }
    addWithBases(words[verb].text + " " + words[particle].text, true);
  };
  for (std::size_t between = 1; between <= kMaxWordsBeforeParticle; ++between) {
    // The selected word as the verb, then as the particle.
    if (first + between + 1 < partEnd && isParticle(first + between + 1))
      pair(first, first + between + 1);
    if (first >= partBegin + between + 1 && isParticle(first)) pair(first - between - 1, first);
  }
  return phrases.take();
}

}  // namespace

std::vector<std::string> sentencePhrases(std::string_view query, const LookupContext& context,
                                         const ExceptionTable& exceptions,
                                         const LemmaTable& lemmas) {
  return phrasesOf(
      query, context,
      [&](std::string_view phrase) { return realBaseForms(phrase, exceptions, lemmas).bases; },
      lemmas);
}

std::vector<std::string> sentencePhrases(std::string_view query, const LookupContext& context) {
  return phrasesOf(
      query, context, [](std::string_view phrase) { return realBaseForms(phrase).bases; },
      LemmaTable::wordNet());
}

}  // namespace zefirano
