/*
 * Feeds byte strings to KeyDecoder and checks the keys that come out, above all that the result
 * doesn't depend on how the bytes are cut between feed calls. Three helpers each drive a fresh
 * decoder, with the input whole, byte by byte or in two parts, and one table of cases runs through
 * all of them. The clock is a plain number of milliseconds passed to feed and advance, so the
 * timing tests set the exact moment and wait for nothing. Random input at the end checks the form
 * of the keys rather than their values.
 */
#include "console/keydecoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vonk {
namespace {

using Keys = std::vector<Key>;

// Joins the key names with single spaces, so that a failed comparison prints something like "ESC [
// A" instead of raw bytes.
std::string names(const Keys& keys) {
  std::string s;
  for (const Key& k : keys) s += (s.empty() ? "" : " ") + keyName(k);
  return s;
}

// All bytes at one moment, then time enough for a pending ESC to resolve.
Keys decodeWhole(const std::string& bytes) {
  KeyDecoder d;
  Keys out;
  d.feed(bytes, 0, out);
  d.advance(1000, out);
  return out;
}

// Each byte gets its own feed call, so the decoder has to carry an unfinished sequence over from
// one call to the next. The time stays 0 throughout, so no ESC can time out in between.
Keys decodeByteByByte(const std::string& bytes) {
  KeyDecoder d;
  Keys out;
  for (char c : bytes) d.feed(std::string(1, c), 0, out);
  d.advance(1000, out);
  return out;
}

// The cut must not lie beyond the end of the bytes, or substr throws.
Keys decodeSplit(const std::string& bytes, std::size_t at) {
  KeyDecoder d;
  Keys out;
  d.feed(bytes.substr(0, at), 0, out);
  d.feed(bytes.substr(at), 1, out);  // within the ESC delay
  d.advance(1000, out);
  return out;
}

// The input is a std::string because it may hold a zero byte: the NUL case gives its length of 2
// explicitly, where a bare literal would end at once.
struct Case {
  const char* label;
  std::string bytes;
  Keys keys;
};

// Also used for code page 437 bytes above 127, such as '\x82' for the UTF-8 pair C3 A9.
Key ch(char c) { return Key(1, c); }

const std::vector<Case>& cases() {
  using namespace key;
  // Most dropped sequences are followed by a plain letter, which shows that decoding picks up
  // again at the right byte: in "\x1b[M !!k" the three bytes after M belong to the report and only
  // k is a key. Literals such as "\x1b" "a" are split because a hex escape would otherwise take
  // the letter as another digit.
  static const std::vector<Case> table = {
      {"letters", "aZ1 ", {ch('a'), ch('Z'), ch('1'), ch(' ')}},
      {"enter", "\r", {kEnter}},
      {"lone line feed is CTRL+Enter", "\n", {kLineFeed}},
      {"CR LF is one Enter", "\r\n", {kEnter}},
      {"LF CR", "\n\r", {kLineFeed, kEnter}},
      {"DEL is Backspace", "\x7f", {kBackspace}},
      {"BS is Backspace", "\b", {kBackspace}},
      {"CTRL+C, CTRL+S, CTRL+Z", "\x03\x13\x1a", {ctrl('C'), ctrl('S'), ctrl('Z')}},
      {"tab and CTRL+A", "\t\x01", {ch('\t'), ctrl('A')}},
      {"NUL is dropped", std::string("\0a", 2), {ch('a')}},
      {"lone ESC", "\x1b", {kEsc}},
      {"CSI arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {kUp, kDown, kRight, kLeft}},
      {"SS3 arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {kUp, kDown, kRight, kLeft}},
      {"Home variants", "\x1b[H\x1bOH\x1b[1~\x1b[7~", {kHome, kHome, kHome, kHome}},
      {"End variants", "\x1b[F\x1bOF\x1b[4~\x1b[8~", {kEnd, kEnd, kEnd, kEnd}},
      {"PgUp PgDn", "\x1b[5~\x1b[6~", {kPgUp, kPgDn}},
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {kF1, kF2, kF3, kF4}},
      {"F1-F4 CSI tilde", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {kF1, kF2, kF3, kF4}},
      {"F1-F5 Linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {kF1, kF2, kF3, kF4, kF5}},
      {"F5 F6", "\x1b[15~\x1b[17~", {kF5, kF6}},
      {"Shift+arrow is the arrow", "\x1b[1;2A\x1b[5;2~", {kUp, kPgUp}},
      {"Ctrl and Alt modifiers dropped", "\x1b[1;5Ax\x1b[1;3D\x1b[5;5~\x1b[15;2~", {ch('x')}},
      {"F7 to F12 dropped", "\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~q", {ch('q')}},
      {"Insert and Delete dropped", "\x1b[2~\x1b[3~q", {ch('q')}},
      {"Alt+letter dropped", "\x1b" "a" "b", {ch('b')}},
      {"Alt+UTF-8 dropped", "\x1b\xc3\xa9z", {ch('z')}},
      {"Alt+arrow as ESC ESC dropped", "\x1b\x1b[Az", {ch('z')}},
      {"SGR mouse report dropped", "\x1b[<0;12;5M\x1b[<0;12;5mk", {ch('k')}},
      {"X10 mouse report dropped", "\x1b[M !!k", {ch('k')}},
      {"paste markers dropped, text kept", "\x1b[200~hi\x1b[201~", {ch('h'), ch('i')}},
      {"OSC with BEL dropped", "\x1b]11;rgb:0000/0000/0000\x07k", {ch('k')}},
      {"OSC with ST dropped", "\x1b]0;title\x1b\\k", {ch('k')}},
      {"DCS dropped", "\x1bP1$r0m\x1b\\k", {ch('k')}},
      {"private CSI reports dropped", "\x1b[?1;2c\x1b[12;40R\x1b[?2004$yk", {ch('k')}},
      {"overlong CSI dropped whole", "\x1b[" + std::string(100, '1') + "~k", {ch('k')}},
      {"ESC breaks a CSI", "\x1b[1\x1b[B", {kDown}},
      {"keypad Enter", "\x1bOM", {kEnter}},
      {"UTF-8 to code page 437", "\xc3\xa9\xc3\x87\xe2\x95\x94\xc2\xa0", {ch('\x82'), ch('\x80'), ch('\xc9'), ch('\xff')}},
      {"glyphs of control codes dropped", "\xe2\x99\xaa\xe2\x98\xba\xe2\x8c\x82k", {ch('k')}},
      {"UTF-8 without a code dropped", "\xe2\x82\xac\xf0\x9f\x98\x80k", {ch('k')}},
      {"invalid UTF-8 dropped", "\xc0\xaf\xff\x80\xe0\x80\xafk\xed\xa0\x80", {ch('k')}},
      {"truncated UTF-8 then ASCII", "\xc3k\xe2\x95m", {ch('k'), ch('m')}},
  };
  return table;
}

TEST(KeyDecoder, TableWholeByteByByteAndSplitEverywhere) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(names(decodeWhole(c.bytes)), names(c.keys));
    EXPECT_EQ(names(decodeByteByByte(c.bytes)), names(c.keys));
    // Neither part is ever empty, and one-byte cases skip the loop. Cutting "\r\n" at 1 brings the
    // LF a millisecond after the CR, and it must still make a single Enter.
    for (std::size_t at = 1; at < c.bytes.size(); ++at) {
      SCOPED_TRACE("split at " + std::to_string(at));
      EXPECT_EQ(names(decodeSplit(c.bytes, at)), names(c.keys));
    }
  }
}

TEST(KeyDecoder, EscTimingAroundTheDelay) {
  const int delay = KeyDecoder::kDefaultEscDelay;
  {
    // Just under the delay the bytes still belong to the sequence.
    KeyDecoder d;
    Keys out;
    d.feed("\x1b", 100, out);
    // Asked at the moment the ESC arrived, so the whole delay is left.
    EXPECT_EQ(d.msUntilTimeout(100), delay);
    d.advance(100 + delay - 1, out);
    EXPECT_TRUE(out.empty());
    d.feed("[A", 100 + delay - 1, out);
    EXPECT_EQ(names(out), "Up");
    EXPECT_FALSE(d.pending());
    // With nothing pending there is no timeout to wait for, which is reported as -1.
    EXPECT_EQ(d.msUntilTimeout(500), -1);
  }
  {
    // At the delay the ESC stands alone and what follows is typed text.
    KeyDecoder d;
    Keys out;
    d.feed("\x1b", 100, out);
    // No advance comes between, so feed itself must resolve the expired ESC by the new time before
    // it reads these bytes.
    d.feed("[A", 100 + delay, out);
    EXPECT_EQ(names(out), "ESC [ A");
  }
  {
    // advance alone resolves it, exactly at the delay.
    KeyDecoder d(40);
    Keys out;
    d.feed("\x1b", 0, out);
    d.advance(39, out);
    EXPECT_TRUE(out.empty());
    d.advance(40, out);
    EXPECT_EQ(names(out), "ESC");
  }
  {
    // Two ESC presses far apart are two keys; a broken sequence that times
    // out is dropped, never shown as letters.
    KeyDecoder d;
    Keys out;
    d.feed("\x1b", 0, out);
    // The gap of 200 has to be no shorter than the default delay, or the two ESC would count as
    // one sequence.
    d.feed("\x1b", 200, out);
    d.advance(400, out);
    d.feed("\x1b[1;", 500, out);
    d.advance(600, out);
    d.feed("k", 700, out);
    EXPECT_EQ(names(out), "ESC ESC k");
  }
}

TEST(KeyDecoder, HomeAndEndOfTmuxAndXtermAgree) {
  // Equality alone would also hold if both sides decoded to nothing, so the next line pins the
  // actual keys.
  EXPECT_EQ(decodeWhole("\x1b[1~\x1b[4~"), decodeWhole("\x1bOH\x1bOF"));
  EXPECT_EQ(decodeWhole("\x1b[1~\x1b[4~"), (Keys{key::kHome, key::kEnd}));
}

TEST(KeyDecoder, RandomBytesNeverCrashLeakOrHang) {
  // The fixed seed makes every run use the same bytes and times.
  std::mt19937 gen(1234);
  // Mostly bytes that open, continue or end sequences, so that short strings reach many decoder
  // states. There is no zero byte among them, so a zero in a key comes from the decoder.
  const std::string alphabet = "\x1b[O;~0123456789ABCDHFPQRSM<?]\\\x07\xc3\xa9\xe2\x95\x94\x80\xff\r\nx";
  for (int round = 0; round < 2000; ++round) {
    KeyDecoder d;
    Keys out;
    std::string bytes;
    int n = static_cast<int>(gen() % 40);
    for (int i = 0; i < n; ++i) bytes.push_back(alphabet[gen() % alphabet.size()]);
    std::int64_t t = 0;
    for (char c : bytes) {
      // Steps of 0 to 29 ms; the time may stand still but never runs backwards.
      t += static_cast<std::int64_t>(gen() % 30);
      d.feed(std::string(1, c), t, out);
    }
    d.advance(t + 1000, out);
    EXPECT_FALSE(d.pending());
    // A key is either one non-zero byte, or two bytes of which the first is zero.
    for (const Key& k : out) {
      ASSERT_FALSE(k.empty());
      ASSERT_LE(k.size(), 2u);
      if (k.size() == 2) ASSERT_EQ(k[0], '\0');
      else ASSERT_NE(k[0], '\0') << "a lone zero byte would look like half a function key";
    }
  }
}

}  // namespace
}  // namespace vonk
