/*
 * Turns the bytes of a file of words into list words, or into faults that carry a line number.
 * readTextFile fetches the bytes, filledLines cuts them into trimmed, numbered lines, and two
 * readers check these: readWordLines maps each character straight to a code of the program's set,
 * while readWordFile keeps characters as UTF-8 and has codes given to the whole set of words at
 * the end. Both go on after a bad line, so one run reports faults from the whole text. A caller
 * must look at the faults before it uses the words.
 */
#include "shell/importer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

#include "console/cp437.h"
#include "lists/anyalphabet.h"
#include "lists/order.h"
#include "core/records.h"

namespace vonk::shell {

// The limit is tested after each block is added, so bytes can pass it by up to one block. After a
// failure bytes may hold part of the input: only an empty return value means that the text is
// complete.
std::string readTextFile(const std::string& path, std::string_view kind, std::size_t most, std::string& bytes) {
  bytes.clear();
  const bool standardInput = path.empty();
  std::error_code ec;
  // Linux lets a folder be opened for reading and fails only at the read, so it is caught here.
  // With ec the test does not throw; for a missing path it is false, and open gives the reason.
  if (!standardInput && std::filesystem::is_directory(path, ec)) return "it is a folder";
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  std::string why;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal can interrupt a read before any byte arrives; that is neither the end nor a
    // failure, so the read is repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why = std::strerror(errno);
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
    // Exactly `most` bytes still pass: with a limit of 1 << 20, 1048576 bytes are taken and
    // 1048577 refused, the message saying 1 MiB.
    if (bytes.size() > most) {
      why = "larger than " + std::string(kind) + " can be (more than " + std::to_string(most >> 20) + " MiB)";
      break;
    }
  }
  // Standard input was not opened here and stays open. The reason is already in words, so an errno
  // set by close cannot change it.
  if (!standardInput) ::close(fd);
  return why;
}

// i must lie inside text. On -1 it has not moved, so a loop over the text has to stop by itself or
// it would meet the same byte for ever.
long decodeUtf8(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int n;
  long cp, least;
  // The first byte gives the number of bytes that follow, its own share of the bits, and the least
  // value that needs this length. For C3 A9, n is 1 and cp starts as 3; the next byte makes it 3 *
  // 64 + 0x29 = 0xE9.
  if ((b0 & 0xE0) == 0xC0) n = 1, cp = b0 & 0x1F, least = 0x80;
  else if ((b0 & 0xF0) == 0xE0) n = 2, cp = b0 & 0x0F, least = 0x800;
  else if ((b0 & 0xF8) == 0xF0) n = 3, cp = b0 & 0x07, least = 0x10000;
  else return -1;
  if (i + static_cast<std::size_t>(n) >= text.size()) return -1;  // cut short
  for (int k = 1; k <= n; ++k) {
    const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (b & 0x3F);
  }
  // C0 80, for example, decodes to 0, which is under its least value of 0x80 and so is refused as
  // overlong.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  i += static_cast<std::size_t>(n) + 1;
  return cp;
}

std::string codePointName(long cp) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "U+%04lX", cp);
  return buf;
}

namespace {

// The carriage return counts as blank so that files with CR LF line ends leave none on a word. A
// tab inside a line is not trimmed, and readWordLines refuses it as a code below 32.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A line as a message quotes it: a long one is cut, at a character's
// start, and ends in "...".
std::string quoted(std::string_view line) {
  constexpr std::size_t kLongest = 40;
  if (line.size() <= kLongest) return "'" + std::string(line) + "'";
  // The line is longer than 40 bytes here, so line[cut] exists. If a two-byte letter fills bytes
  // 39 and 40, cut steps back to 39 and the whole letter is dropped.
  std::size_t cut = kLongest;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return "'" + std::string(line.substr(0, cut)) + "...'";
}

// The characters of a stored word other than letters, digits and blanks,
// each named once, in their order: "'" for SAY 'HI', "- !" for RE-DO! and
// the like; "" when there are none.
std::string notLettersDigitsOrBlanks(std::string_view word) {
  std::string seen;
  std::string named;
  for (char c : word) {
    if (c == ' ' || letterOrDigit(static_cast<unsigned char>(c)) || seen.find(c) != std::string::npos) continue;
    seen.push_back(c);
    if (!named.empty()) named += ' ';
    named += cp437ToUtf8(std::string(1, c));
  }
  return named;
}

// A line of a word file that holds something, blanks around it dropped,
// with its number from 1; the byte order mark is not part of the first.
struct TextLine {
  int number;
  std::string_view text;
};
// The views point into the caller's text, which must outlive the returned lines.
std::vector<TextLine> filledLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<TextLine> lines;
  int number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    if (!line.empty()) lines.push_back({number, line});
  }
  return lines;
}

}  // namespace

ImportedWords readWordLines(std::string_view text) {
  ImportedWords out;
  // The line each word stands on first, as it is stored.
  std::map<std::string, int> firstLineOf;
  int firstSurplusLine = 0;
  std::size_t wordCount = 0;
  for (const auto& [lineNumber, line] : filledLines(text)) {
    std::string codes;
    std::string fault;
    // The first fault ends the checks of a line, so a line adds at most one fault.
    for (std::size_t i = 0; i < line.size() && fault.empty();) {
      const long cp = decodeUtf8(line, i);
      if (cp < 0) {
        fault = "not UTF-8 text";
        break;
      }
      // What the list editor takes as typed: codes 32 and up, except 127.
      const int code = cp < 0x80 ? static_cast<int>(cp) : cp437FromCodePoint(static_cast<char32_t>(cp));
      if (code < 32 || code == 127) {
        fault = "the character " + codePointName(cp) + " is not one a word list can hold";
        break;
      }
      codes.push_back(static_cast<char>(code));
    }
    // Stored in upper case, a small letter without a capital would stand
    // small among capitals. A character the set lacks is said first.
    for (std::size_t i = 0; i < codes.size() && fault.empty(); ++i)
      if (lacksCapital(static_cast<unsigned char>(codes[i])))
        fault = "the letter " + cp437ToUtf8(codes.substr(i, 1)) + " has no capital in the program's character set";
    // codes holds one byte per character, so this counts characters and not the bytes of the UTF-8
    // text.
    if (fault.empty() && codes.size() > kWordLength)
      fault = quoted(line) + " has " + std::to_string(codes.size()) + " characters; a word has at most " +
              std::to_string(kWordLength);
    std::string word = fault.empty() ? typedWord(codes) : std::string();
    if (fault.empty()) {
      // emplace leaves an entry that is there unchanged, so a third occurrence also names the
      // first line.
      const auto [at, isNew] = firstLineOf.emplace(word, lineNumber);
      if (!isNew)
        fault = cp437ToUtf8(word) + " stands twice, on lines " + std::to_string(at->second) + " and " +
                std::to_string(lineNumber);
    }
    if (!fault.empty()) {
      out.faults.push_back({lineNumber, fault});
      continue;
    }
    // Only distinct words without a fault are counted, and the count runs on past the limit: 33 of
    // them give one fault, on the line of the 31st, that says 33.
    if (++wordCount > static_cast<std::size_t>(kListSlots)) {
      if (firstSurplusLine == 0) firstSurplusLine = lineNumber;
      continue;
    }
    if (const std::string odd = notLettersDigitsOrBlanks(word); !odd.empty())
      out.warnings.push_back({lineNumber, cp437ToUtf8(word) + " holds " + odd +
                                              ", not a letter, digit or blank: each is hidden in a cell of the "
                                              "grid as a letter is"});
    out.words.push_back(std::move(word));
  }
  if (firstSurplusLine != 0) {
    ImportFault f{firstSurplusLine, "the 31st word: a list holds at most 30, and the file has " +
                                        std::to_string(wordCount)};
    // The faults already rise by line and the surplus line has none of its own, so placing this
    // one before the first later fault keeps the order.
    auto at = std::find_if(out.faults.begin(), out.faults.end(),
                           [&](const ImportFault& x) { return x.line > firstSurplusLine; });
    out.faults.insert(at, f);
  }
  return out;
}

// words and letters are filled only when there is no fault at all; lines and warnings may hold
// entries even so.
WordFile readWordFile(std::string_view text) {
  WordFile out;
  // The lines are checked as UTF-8 first: the case of every word depends on
  // the whole text (see turkishCase).
  std::vector<TextLine> lines;
  for (const TextLine& line : filledLines(text)) {
    bool utf8 = true;
    for (std::size_t i = 0; i < line.text.size() && utf8;) utf8 = decodeUtf8(line.text, i) >= 0;
    if (!utf8) out.faults.push_back({line.number, "not UTF-8 text"});
    else lines.push_back(line);
  }
  // Only well-formed lines decide the case rule, and the newline keeps the end of one word from
  // joining the next.
  std::string wellFormed;
  for (const TextLine& l : lines) wellFormed.append(l.text).push_back('\n');
  const bool turkish = turkishCase(wellFormed);

  std::vector<std::vector<std::string>> words;
  std::map<std::vector<std::string>, int> firstLineOf;
  int firstSurplusLine = 0;
  std::size_t wordCount = 0;
  for (const TextLine& l : lines) {
    WordCharacters w = wordCharactersOf(l.text, turkish);
    std::string word;
    for (const std::string& ch : w.characters) word += ch;
    if (w.fault.empty() && w.characters.size() > kWordLength)
      w.fault = quoted(l.text) + " has " + std::to_string(w.characters.size()) + " characters; a word has at most " +
                std::to_string(kWordLength);
    if (w.fault.empty()) {
      // The key is the word in its canonical capitals, so spellings that differ only in case count
      // as the same word.
      const auto [at, isNew] = firstLineOf.emplace(w.characters, l.number);
      if (!isNew)
        w.fault = word + " stands twice, on lines " + std::to_string(at->second) + " and " + std::to_string(l.number);
    }
    if (!w.fault.empty()) {
      out.faults.push_back({l.number, w.fault});
      continue;
    }
    if (++wordCount > static_cast<std::size_t>(kListSlots)) {
      if (firstSurplusLine == 0) firstSurplusLine = l.number;
      continue;
    }
    std::string odd;
    std::vector<std::string> named;
    for (const std::string& ch : w.characters) {
      // The size test comes first so that a character of several bytes is not judged a digit by
      // its first byte.
      if (ch == " " || isLetter(ch) || (ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9')) continue;
      if (std::find(named.begin(), named.end(), ch) != named.end()) continue;
      named.push_back(ch);
      odd += (odd.empty() ? "" : " ") + ch;
    }
    if (!odd.empty())
      out.warnings.push_back({l.number, word + " holds " + odd +
                                            ", not a letter, digit or blank: the list shows it, the grid leaves it "
                                            "out as it leaves out a blank"});
    words.push_back(std::move(w.characters));
    // Pushed together with the word, so that lines[i] is the line of words[i]; makers of messages
    // index both alike.
    out.lines.push_back(l.number);
  }
  if (firstSurplusLine != 0)
    out.faults.push_back({firstSurplusLine, "the 31st word: a list holds at most 30, and the file has " +
                                                std::to_string(wordCount)});
  std::stable_sort(out.faults.begin(), out.faults.end(),
                   [](const ImportFault& a, const ImportFault& b) { return a.line < b.line; });
  // A text without words returns here with no fault, so a caller must test for empty words as
  // well.
  if (!out.faults.empty() || words.empty()) return out;
  CodedWords coded = codedWords(words, turkish);
  if (!coded.fault.empty()) {
    out.faults.push_back({0, coded.fault});
    return out;
  }
  out.words = std::move(coded.words);
  out.letters = std::move(coded.letters);
  return out;
}

FileListName listNameOfFile(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = base.find_last_of('.');
  // A dot at the very start is no extension: ".txt" keeps its base and becomes TXT, while
  // "fruit.txt" becomes FRUIT.
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  FileListName out;
  for (char c : base) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    // "my fruit.v2.txt" loses its blank and inner dot, fills the eight places with MYFRUITV and
    // drops the 2. Dropping the extension alone does not set shortened.
    if (!kept || out.name.size() == kNameLength) {
      out.shortened = true;
      continue;
    }
    out.name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return out;
}

}  // namespace vonk::shell
