#include "lists/order.h"

#include <array>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <utility>

#include "console/cp437.h"
#include "console/files.h"
#include "console/screen.h"
#include "lists/lists.h"

namespace vonk {

// Names compare by the codes of their characters (std::string compares its
// bytes as unsigned values), and a name that begins a longer one comes first.

int directorySize(const NameSlots& names) {
  int n = 0;
  while (n < kDirectoryCapacity && !names[n + 1].empty()) ++n;
  return n;
}

int insertName(NameSlots& names, const std::string& name) {
  const int size = directorySize(names);
  int slot = 1;
  while (slot <= size && names[slot] < name) ++slot;
  if (slot <= size && names[slot] == name) return kNameAlreadyThere;
  if (size >= kDirectoryCapacity) return kDirectoryIsFull;
  for (int k = size; k >= slot; --k) names[k + 1] = std::move(names[k]);
  names[slot] = name;
  return slot;
}

void removeName(NameSlots& names, int index) {
  if (index < 1 || index > kDirectoryCapacity) return;
  // Each slot takes the next one's content up to the slot that received an
  // empty text; the spare slot 153 is always empty.
  for (int k = index; k < static_cast<int>(names.size()) - 1; ++k) {
    names[k] = std::move(names[k + 1]);
    names[k + 1].clear();
    if (names[k].empty()) break;
  }
}

void compactWords(WordSlots& slots) {
  // Repeated passes, each moving a word one slot down into an empty slot;
  // slot 31 is the neighbour of slot 30.
  for (bool moved = true; moved;) {
    moved = false;
    for (int j = 1; j <= kListSlots; ++j) {
      if (slots[j].empty() && !slots[j + 1].empty()) {
        slots[j] = std::move(slots[j + 1]);
        slots[j + 1].clear();
        moved = true;
      }
    }
  }
}

void sortWords(WordSlots& slots) {
  for (int i = kListSlots; i >= 1; --i)
    for (int j = kListSlots; j >= 1; --j)
      if (!slots[j].empty() && slots[j] < slots[i]) std::swap(slots[j], slots[i]);
}

namespace {

// What Unicode says of each code's glyph, asked once.
struct CaseTable {
  unsigned char capital[256];
  bool lacksCapital[256];
  bool letterOrDigit[256];
};

const CaseTable& caseTable() {
  static const CaseTable table = [] {
    CaseTable t{};
    for (int c = 0; c < 256; ++c) {
      const UChar32 cp = icu::UnicodeString::fromUTF8(kCp437[c]).char32At(0);
      // Simple case mapping: one character to one, never "SS" for sharp s.
      const UChar32 up = u_toupper(cp);
      const int capital = up == cp || c == 0 ? -1 : cp437FromCodePoint(static_cast<char32_t>(up));
      t.capital[c] = static_cast<unsigned char>(capital < 0 ? c : capital);
      t.lacksCapital[c] = c != 0 && capital < 0 && u_islower(cp);
      t.letterOrDigit[c] = c != 0 && (u_isalpha(cp) || (cp >= '0' && cp <= '9'));
    }
    return t;
  }();
  return table;
}

}  // namespace

unsigned char capitalOf(unsigned char code) { return caseTable().capital[code]; }

std::string upperCase(std::string_view codes) {
  const CaseTable& t = caseTable();
  std::string s(codes);
  for (char& c : s) c = static_cast<char>(t.capital[static_cast<unsigned char>(c)]);
  return s;
}

std::string lowerCase(std::string_view codes) {
  // The small letter of each capital: the capital table read backwards.
  static const std::array<unsigned char, 256> kSmall = [] {
    std::array<unsigned char, 256> small{};
    for (int c = 0; c < 256; ++c) small[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
    for (int c = 0; c < 256; ++c) {
      const unsigned char capital = capitalOf(static_cast<unsigned char>(c));
      if (capital != c) small[capital] = static_cast<unsigned char>(c);
    }
    return small;
  }();
  std::string s(codes);
  for (char& c : s) c = static_cast<char>(kSmall[static_cast<unsigned char>(c)]);
  return s;
}

bool lacksCapital(unsigned char code) { return caseTable().lacksCapital[code]; }

bool letterOrDigit(unsigned char code) { return caseTable().letterOrDigit[code]; }

namespace {

std::string withoutDoubleQuotes(std::string w) {
  for (char& c : w)
    if (c == '"') c = '\'';
  return w;
}

}  // namespace

std::string storableWord(std::string_view typed) { return withoutDoubleQuotes(toUpper(typed)); }

std::string typedWord(std::string_view typed) { return withoutDoubleQuotes(upperCase(typed)); }

std::string storableName(std::string_view typed) { return upperCase(typed.substr(0, kNameLength)); }

bool validListName(std::string_view name) {
  // A blank name would read back from the directory as no name at all.
  if (name.find_first_not_of(' ') == std::string_view::npos) return false;
  return name.find('\\') == std::string_view::npos && validDosName(std::string(name) + ".WHL");
}

std::string normalizePath(std::string_view path) {
  std::string p(path);
  if (p.size() == 1) p += ':';
  else if (p.size() > 2 && p.back() != '\\') p += '\\';
  return p;
}

}  // namespace vonk
