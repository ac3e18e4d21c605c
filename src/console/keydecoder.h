// Turns the bytes a terminal sends into DOS keys. Pure: bytes and the time
// they arrived go in, whole keys come out, so that every case can be tested
// without a terminal.
//
// Accepted whatever TERM says: CSI and SS3 cursor keys; Home as CSI H, SS3 H,
// CSI 1~, CSI 7~; End as CSI F, SS3 F, CSI 4~, CSI 8~; PgUp CSI 5~, PgDn
// CSI 6~; F1..F4 as SS3 P..S, CSI P..S, CSI 11~..14~ and the Linux console's
// CSI [A..[D; F5 as CSI 15~ and CSI [E; F6 CSI 17~. A Shift modifier
// (CSI 1;2A) gives the plain key, as the PC keyboard does for the grey
// keys; other modifiers and every other sequence (F7 and up, Alt+key,
// mouse reports, paste markers, OSC, DCS and the other strings) are dropped
// whole and never leak as letters.
//
// DEL becomes Backspace 8, CTRL+letters stay 1..26, CR is Enter 13 and a
// lone LF is CTRL+Enter 10 (an LF right behind a CR belongs to that Enter).
// UTF-8 text becomes its code page 437 character where one exists above 127;
// anything else, invalid UTF-8 included, is dropped. A lone ESC becomes the
// ESC key once escDelay milliseconds pass without a further byte.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"

namespace vonk {

class KeyDecoder {
 public:
  static constexpr int kDefaultEscDelay = 25;
  explicit KeyDecoder(int escDelayMs = kDefaultEscDelay) : escDelay_(escDelayMs) {}

  // Bytes read at time nowMs (any clock in milliseconds that never goes
  // back). Keys completed by them are appended to out.
  void feed(std::string_view bytes, std::int64_t nowMs, std::vector<Key>& out);
  // Time passes without a byte: bytes pending for escDelay or longer are
  // resolved (a lone ESC becomes ESC, a broken sequence is dropped).
  void advance(std::int64_t nowMs, std::vector<Key>& out);
  // Milliseconds until advance would resolve something; -1 when nothing is
  // pending.
  int msUntilTimeout(std::int64_t nowMs) const;
  bool pending() const { return state_ != State::Ground || crPending_; }
  int escDelay() const { return escDelay_; }

 private:
  enum class State {
    Ground,
    Esc,         // ESC read
    Csi,         // ESC [ read, parameters and intermediates collected
    CsiBracket,  // ESC [ [ read (Linux console function keys)
    Ss3,         // ESC O read, optional digits collected
    String,      // ESC ] / ESC P / ESC X / ESC ^ / ESC _ read: up to BEL or ST
    StringEsc,   // ESC inside a string: ST if the next byte is a backslash
    Utf8,        // a lead byte read, continuation bytes expected
    Skip,        // the raw bytes of an X10 mouse report after CSI M
  };

  void byte(unsigned char b, std::vector<Key>& out);
  void ground(unsigned char b, std::vector<Key>& out);
  void finishCsi(unsigned char final, std::vector<Key>& out);
  void finishSs3(unsigned char final, std::vector<Key>& out);
  void emit(const Key& k, std::vector<Key>& out);

  int escDelay_;
  State state_ = State::Ground;
  std::int64_t lastByte_ = 0;
  bool meta_ = false;      // ESC ESC: what follows carries Alt and is dropped
  bool dropUtf8_ = false;  // the character being read carries Alt
  bool crPending_ = false; // the last byte was CR: a following LF is its own
  std::string params_;     // CSI / SS3 parameter and intermediate bytes
  int skip_ = 0;
  int utf8Need_ = 0;
  char32_t utf8Value_ = 0;
  unsigned char utf8Low_ = 0x80, utf8High_ = 0xBF;  // allowed second byte
};

// A key as readable text for traces and test messages: "A", "^C", "ESC",
// "F1", "Up", "\x00?" for a zero byte with an unknown scan code.
std::string keyName(const Key& k);

}  // namespace vonk
