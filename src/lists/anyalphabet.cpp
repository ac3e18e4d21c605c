#include "lists/anyalphabet.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "console/cp437.h"

namespace vonk {

namespace {

std::string utf8Of(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}
std::string utf8Of(UChar32 cp) { return utf8Of(icu::UnicodeString(cp)); }

icu::UnicodeString unicodeOf(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

UChar32 codePointOf(std::string_view character) { return unicodeOf(character).char32At(0); }

std::string hexName(UChar32 cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

const icu::Locale& caseLocale(bool turkish) {
  static const icu::Locale kTurkish("tr");
  return turkish ? kTurkish : icu::Locale::getRoot();
}

icu::UnicodeString composed(const icu::UnicodeString& s) {
  UErrorCode e = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(e);
  icu::UnicodeString out = U_SUCCESS(e) ? nfc->normalize(s, e) : s;
  return U_SUCCESS(e) ? out : s;
}

bool isMark(UChar32 cp) { return (U_GET_GC_MASK(cp) & U_GC_M_MASK) != 0; }

// The capitals a script's filler draws before the words' own letters.
std::vector<std::string> baseAlphabet(UScriptCode script) {
  std::vector<UChar32> cps;
  if (script == USCRIPT_LATIN) {
    for (UChar32 c = 'A'; c <= 'Z'; ++c) cps.push_back(c);
  } else if (script == USCRIPT_GREEK) {
    for (UChar32 c = 0x391; c <= 0x3A9; ++c)
      if (c != 0x3A2) cps.push_back(c);  // no capital final sigma
  } else if (script == USCRIPT_CYRILLIC) {
    for (UChar32 c = 0x410; c <= 0x42F; ++c) {
      cps.push_back(c);
      if (c == 0x415) cps.push_back(0x401);  // Ё after Е
    }
  }
  std::vector<std::string> out;
  for (UChar32 c : cps) out.push_back(utf8Of(c));
  return out;
}

}  // namespace

bool turkishCase(std::string_view utf8) {
  return utf8.find("\xC4\xB1") != std::string_view::npos     // ı
         || utf8.find("\xC4\xB0") != std::string_view::npos  // İ
         || utf8.find("I\xCC\x87") != std::string_view::npos;  // I and a dot above
}

bool isLetter(std::string_view character) { return u_isalpha(codePointOf(character)) != 0; }

std::string namedCharacter(std::string_view character) {
  const UChar32 cp = codePointOf(character);
  if (cp < 0x20 || cp == 0x7F || isMark(cp)) return hexName(cp);
  return std::string(character) + " (" + hexName(cp) + ")";
}

WordCharacters wordCharactersOf(std::string_view line, bool turkish) {
  WordCharacters out;
  icu::UnicodeString s = composed(unicodeOf(line));
  // Full case mapping: a capital may be more than one character (sharp s
  // is SS), and the canonical form is made again after it.
  s.toUpper(caseLocale(turkish));
  s = composed(s);
  bool letterOrDigit = false;
  for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) {
    const UChar32 cp = s.char32At(i);
    if (cp == ' ') {
      out.characters.emplace_back(" ");
      continue;
    }
    if (cp < 0x20 || cp == 0x7F) {
      out.fault = "the character " + hexName(cp) + " is not one a word list can hold";
      break;
    }
    if (isMark(cp)) {
      out.fault = "the mark " + hexName(cp) + " makes no single letter with the letter before it";
      break;
    }
    if (cp == '.') {
      out.fault = "a dot cannot stand in a word: the grid takes it for a free cell";
      break;
    }
    const bool letter = u_isalpha(cp) != 0;
    // What a saved list holds: code page 437 from code 32 on, but 127 (its
    // glyphs of the control codes are not characters anyone types).
    const int code = cp437FromCodePoint(static_cast<char32_t>(cp));
    if (!letter && (code < 32 || code == 127)) {
      out.fault = "the character " + namedCharacter(utf8Of(cp)) + " is neither a letter nor one a word list can hold";
      break;
    }
    letterOrDigit = letterOrDigit || letter || (cp >= '0' && cp <= '9');
    out.characters.push_back(utf8Of(cp));
  }
  if (out.fault.empty() && !letterOrDigit) out.fault = "no letter or digit: not a word";
  if (!out.fault.empty()) out.characters.clear();
  return out;
}

CodedWords codedWords(const std::vector<std::vector<std::string>>& words, bool turkish) {
  CodedWords out;
  // The characters of the words in the order they first stand, and the
  // script most of their letters are of (the first of equals).
  std::vector<std::string> seen;
  std::map<int, int> letterCount;
  std::vector<int> scripts;
  for (const auto& word : words)
    for (const std::string& ch : word) {
      if (std::find(seen.begin(), seen.end(), ch) != seen.end()) continue;
      seen.push_back(ch);
      if (!isLetter(ch)) continue;
      UErrorCode e = U_ZERO_ERROR;
      const UScriptCode script = uscript_getScript(codePointOf(ch), &e);
      if (U_FAILURE(e) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED) continue;
      if (letterCount[script]++ == 0) scripts.push_back(script);
    }
  int main = USCRIPT_INVALID_CODE;
  for (int script : scripts)
    if (main == USCRIPT_INVALID_CODE || letterCount[script] > letterCount[main]) main = script;
  std::vector<std::string> filler = baseAlphabet(static_cast<UScriptCode>(main));
  for (const std::string& ch : seen)
    if (isLetter(ch) && std::find(filler.begin(), filler.end(), ch) == filler.end()) filler.push_back(ch);
  std::vector<std::string> all = seen;
  for (const std::string& ch : filler)
    if (std::find(all.begin(), all.end(), ch) == all.end()) all.push_back(ch);

  // The codes no letter of another alphabet may take: the engine's empty
  // and free cells, the blank, the list forms' marks and A to Z.
  std::array<bool, 256> taken{};
  for (const int code : {0, int{' '}, int{'.'}, int{'_'}}) taken[static_cast<std::size_t>(code)] = true;
  for (int code = 'A'; code <= 'Z'; ++code) taken[static_cast<std::size_t>(code)] = true;
  std::map<std::string, int> codeOf;
  for (const std::string& ch : all) {
    const UChar32 cp = codePointOf(ch);
    const int code = cp < 0x80 ? static_cast<int>(cp) : cp437FromCodePoint(static_cast<char32_t>(cp));
    if (code <= 0) continue;
    codeOf[ch] = code;
    taken[static_cast<std::size_t>(code)] = true;
  }
  // The free codes: those of code page 437's signs and accented letters
  // first, then its control glyphs, then the rest of ASCII.
  std::vector<int> free;
  for (int code = 128; code <= 255; ++code) free.push_back(code);
  for (int code = 1; code <= 31; ++code) free.push_back(code);
  for (int code = 127; code <= 127; ++code) free.push_back(code);
  for (int code = 33; code <= 126; ++code) free.push_back(code);
  std::erase_if(free, [&](int code) { return taken[static_cast<std::size_t>(code)]; });
  std::size_t next = 0;
  std::size_t wanted = 0;
  for (const std::string& ch : all)
    if (!codeOf.contains(ch)) ++wanted;
  if (wanted > free.size()) {
    out.fault = "the words and the filler need " + std::to_string(codeOf.size() + wanted) +
                " different characters; a puzzle has room for " + std::to_string(codeOf.size() + free.size());
    return out;
  }
  for (const std::string& ch : all)
    if (!codeOf.contains(ch)) codeOf[ch] = free[next++];

  auto letters = std::make_shared<Letters>();
  for (const std::string& ch : all) {
    if (!isLetter(ch)) continue;
    const auto code = static_cast<std::size_t>(codeOf[ch]);
    letters->capital[code] = ch;
    icu::UnicodeString small = unicodeOf(ch);
    small.toLower(caseLocale(turkish));
    if (const std::string s = utf8Of(composed(small)); s != ch) letters->small[code] = s;
  }
  for (const std::string& ch : filler) letters->filler.push_back(static_cast<char>(codeOf[ch]));
  // Marks (an apostrophe, a hyphen) stand in the list and not in the grid,
  // as a blank does.
  for (const std::string& ch : all)
    if (ch != " " && !isLetter(ch) && !(ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9'))
      letters->unhidden.push_back(static_cast<char>(codeOf[ch]));
  letters->smallWord = [turkish](const std::string& word) {
    icu::UnicodeString small = unicodeOf(word);
    small.toLower(caseLocale(turkish));
    return utf8Of(composed(small));
  };
  for (const auto& word : words) {
    std::string codes;
    for (const std::string& ch : word) codes.push_back(static_cast<char>(codeOf[ch]));
    out.words.push_back(std::move(codes));
  }
  out.letters = std::move(letters);
  return out;
}

}  // namespace vonk
