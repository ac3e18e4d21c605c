#include "console/keydecoder.h"

#include <cstdio>

#include "console/cp437.h"

namespace vonk {

namespace {

constexpr std::size_t kMaxParams = 32;  // longer parameter runs are still consumed

// The leading number of a parameter string ("" counts as 1) and the
// modifier after the first ';' (1 when absent, 0 when the string is not of
// the form n or n;m).
struct Params {
  int first = 1;
  int modifier = 1;
  bool valid = true;
};

Params parseParams(const std::string& p) {
  Params r;
  std::size_t i = 0;
  auto number = [&](int& into) {
    if (i >= p.size() || p[i] < '0' || p[i] > '9') return false;
    int v = 0;
    while (i < p.size() && p[i] >= '0' && p[i] <= '9') {
      if (v < 10000) v = v * 10 + (p[i] - '0');
      ++i;
    }
    into = v;
    return true;
  };
  if (p.empty()) return r;
  if (!number(r.first)) {
    r.valid = false;
    return r;
  }
  if (i == p.size()) return r;
  if (p[i] != ';') {
    r.valid = false;
    return r;
  }
  ++i;
  if (!number(r.modifier) || i != p.size()) r.valid = false;
  return r;
}

// Shift alone gives the plain key (as the PC keyboard does); Ctrl, Alt and
// the rest have codes of their own that the programs do not use.
bool plainOrShift(int modifier) { return modifier == 1 || modifier == 2; }

}  // namespace

void KeyDecoder::emit(const Key& k, std::vector<Key>& out) { out.push_back(k); }

void KeyDecoder::feed(std::string_view bytes, std::int64_t nowMs, std::vector<Key>& out) {
  advance(nowMs, out);
  for (char c : bytes) byte(static_cast<unsigned char>(c), out);
  if (!bytes.empty()) lastByte_ = nowMs;
}

void KeyDecoder::advance(std::int64_t nowMs, std::vector<Key>& out) {
  if (!pending() || nowMs - lastByte_ < escDelay_) return;
  crPending_ = false;
  if (state_ == State::Esc) {
    // A lone ESC; after ESC ESC both were typed.
    emit(key::kEsc, out);
    if (meta_) emit(key::kEsc, out);
  }
  // Anything else left half-read is a broken sequence or character: dropped.
  state_ = State::Ground;
  meta_ = false;
}

int KeyDecoder::msUntilTimeout(std::int64_t nowMs) const {
  if (!pending()) return -1;
  std::int64_t left = lastByte_ + escDelay_ - nowMs;
  return left < 0 ? 0 : static_cast<int>(left);
}

void KeyDecoder::byte(unsigned char b, std::vector<Key>& out) {
  bool afterCr = crPending_;
  crPending_ = false;
  switch (state_) {
    case State::Ground:
      if (b == '\n' && afterCr) return;  // CR LF: one Enter
      ground(b, out);
      return;

    case State::Esc:
      if (b == 0x1B) {
        if (meta_) {
          // Three ESCs in a row: the first was typed on its own.
          emit(key::kEsc, out);
        }
        meta_ = true;
        return;
      }
      params_.clear();
      if (b == '[') {
        state_ = State::Csi;
      } else if (b == 'O') {
        state_ = State::Ss3;
      } else if (b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_') {
        state_ = State::String;  // OSC, DCS, SOS, PM, APC
      } else if (b >= 0xC2 && b <= 0xF4) {
        // Alt with a character typed as UTF-8: read it whole, then drop it.
        ground(b, out);
        dropUtf8_ = true;
      } else {
        // Alt+key: dropped, whatever the key was.
        state_ = State::Ground;
      }
      if (state_ == State::Ground || state_ == State::Utf8) meta_ = false;
      return;

    case State::Csi:
      if (params_.empty() && b == '[') {
        state_ = State::CsiBracket;
        return;
      }
      if (b >= 0x20 && b <= 0x3F) {  // parameter and intermediate bytes
        if (params_.size() < kMaxParams) params_.push_back(static_cast<char>(b));
        else params_[0] = '!';  // an overlong sequence matches nothing
        return;
      }
      if (b >= 0x40 && b <= 0x7E) {
        state_ = State::Ground;
        finishCsi(b, out);
        meta_ = false;
        return;
      }
      // A control or non-ASCII byte breaks the sequence: drop what was read
      // and take the byte afresh.
      state_ = State::Ground;
      meta_ = false;
      if (b == 0x1B) {
        state_ = State::Esc;
        return;
      }
      ground(b, out);
      return;

    case State::CsiBracket:
      state_ = State::Ground;
      if (!meta_ && b >= 'A' && b <= 'E') emit(Key{'\0', static_cast<char>(';' + (b - 'A'))}, out);
      meta_ = false;
      return;

    case State::Ss3:
      if ((b >= '0' && b <= '9') || b == ';') {  // old modifier forms: ESC O 2 P
        if (params_.size() < kMaxParams) params_.push_back(static_cast<char>(b));
        return;
      }
      state_ = State::Ground;
      if (b >= 0x40 && b <= 0x7E) {
        finishSs3(b, out);
        meta_ = false;
        return;
      }
      meta_ = false;
      if (b == 0x1B) {
        state_ = State::Esc;
        return;
      }
      ground(b, out);
      return;

    case State::String:
      if (b == 0x07) state_ = State::Ground;  // BEL ends an OSC as xterm allows
      else if (b == 0x1B) state_ = State::StringEsc;
      if (state_ == State::Ground) meta_ = false;
      return;

    case State::StringEsc:
      if (b == '\\') {  // ST
        state_ = State::Ground;
        meta_ = false;
      } else if (b != 0x1B) {
        state_ = State::String;
      }
      return;

    case State::Utf8:
      if (b < utf8Low_ || b > utf8High_) {
        // Not a continuation byte: the broken character is dropped and the
        // byte read afresh.
        state_ = State::Ground;
        dropUtf8_ = false;
        byte(b, out);
        return;
      }
      utf8Low_ = 0x80;
      utf8High_ = 0xBF;
      utf8Value_ = (utf8Value_ << 6) | (b & 0x3Fu);
      if (--utf8Need_ > 0) return;
      state_ = State::Ground;
      if (dropUtf8_) {
        dropUtf8_ = false;
        return;
      }
      {
        // Only the characters above 127: a typed smiley or note must not
        // turn into a control key (13 is Enter, 127 would be Backspace).
        int code = cp437FromCodePoint(utf8Value_);
        if (code >= 128) emit(Key(1, static_cast<char>(code)), out);
      }
      return;

    case State::Skip:
      if (--skip_ == 0) state_ = State::Ground;
      return;
  }
}

// Called in the ground state with a byte that is not part of a sequence.
void KeyDecoder::ground(unsigned char b, std::vector<Key>& out) {
  dropUtf8_ = false;
  if (b == 0x1B) {
    state_ = State::Esc;
    meta_ = false;
    return;
  }
  if (b == 0x7F || b == 0x08) {
    emit(key::kBackspace, out);
    return;
  }
  if (b == 0x00) return;  // CTRL+Space: no key of the programs
  if (b == '\r') {
    emit(key::kEnter, out);
    crPending_ = true;
    return;
  }
  if (b < 0x80) {
    emit(Key(1, static_cast<char>(b)), out);
    return;
  }
  // A UTF-8 lead byte, with the range its second byte must lie in so that
  // overlong forms and surrogates are refused.
  utf8Low_ = 0x80;
  utf8High_ = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    utf8Need_ = 1;
    utf8Value_ = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    utf8Need_ = 2;
    utf8Value_ = b & 0x0Fu;
    if (b == 0xE0) utf8Low_ = 0xA0;
    if (b == 0xED) utf8High_ = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    utf8Need_ = 3;
    utf8Value_ = b & 0x07u;
    if (b == 0xF0) utf8Low_ = 0x90;
    if (b == 0xF4) utf8High_ = 0x8F;
  } else {
    return;  // a stray continuation byte or an invalid lead byte
  }
  state_ = State::Utf8;
}

// Called with the final byte of ESC [ params_ final.
void KeyDecoder::finishCsi(unsigned char final, std::vector<Key>& out) {
  if (meta_) return;  // Alt with a cursor or function key
  if (final == 'M' && params_.empty()) {
    // X10 mouse report: three raw bytes follow.
    state_ = State::Skip;
    skip_ = 3;
    return;
  }
  Params p = parseParams(params_);
  if (!p.valid) return;  // private markers (<, ?), intermediates, lists
  auto scan = [](char c) { return Key{'\0', c}; };
  switch (final) {
    case 'A': if (p.first == 1 && plainOrShift(p.modifier)) emit(key::kUp, out); return;
    case 'B': if (p.first == 1 && plainOrShift(p.modifier)) emit(key::kDown, out); return;
    case 'C': if (p.first == 1 && plainOrShift(p.modifier)) emit(key::kRight, out); return;
    case 'D': if (p.first == 1 && plainOrShift(p.modifier)) emit(key::kLeft, out); return;
    case 'H': if (p.first == 1 && plainOrShift(p.modifier)) emit(key::kHome, out); return;
    case 'F': if (p.first == 1 && plainOrShift(p.modifier)) emit(key::kEnd, out); return;
    case 'P': case 'Q': case 'R': case 'S':
      if (params_.empty() || params_ == "1")
        emit(scan(static_cast<char>(';' + (final - 'P'))), out);
      return;
    case '~': {
      bool plain = p.modifier == 1 && !params_.empty();
      bool shifted = plainOrShift(p.modifier) && !params_.empty();
      switch (p.first) {
        case 1: case 7: if (shifted) emit(key::kHome, out); return;
        case 4: case 8: if (shifted) emit(key::kEnd, out); return;
        case 5: if (shifted) emit(key::kPgUp, out); return;
        case 6: if (shifted) emit(key::kPgDn, out); return;
        case 11: case 12: case 13: case 14: case 15:
          if (plain) emit(scan(static_cast<char>(';' + (p.first - 11))), out);
          return;
        case 17: if (plain) emit(key::kF6, out); return;
        default: return;  // Insert, Delete, F7 and up, paste markers
      }
    }
    default: return;
  }
}

// Called with the final byte of ESC O [digits] final.
void KeyDecoder::finishSs3(unsigned char final, std::vector<Key>& out) {
  if (meta_) return;
  const bool plain = params_.empty();
  const bool shifted = plain || params_ == "2" || params_ == "1;2";
  switch (final) {
    case 'A': if (shifted) emit(key::kUp, out); return;
    case 'B': if (shifted) emit(key::kDown, out); return;
    case 'C': if (shifted) emit(key::kRight, out); return;
    case 'D': if (shifted) emit(key::kLeft, out); return;
    case 'H': if (shifted) emit(key::kHome, out); return;
    case 'F': if (shifted) emit(key::kEnd, out); return;
    case 'P': case 'Q': case 'R': case 'S':
      if (plain) emit(Key{'\0', static_cast<char>(';' + (final - 'P'))}, out);
      return;
    case 'M': if (plain) emit(key::kEnter, out); return;  // keypad Enter
    default: return;
  }
}

std::string keyName(const Key& k) {
  if (k.size() == 2 && k[0] == '\0') {
    switch (k[1]) {
      case ';': return "F1";
      case '<': return "F2";
      case '=': return "F3";
      case '>': return "F4";
      case '?': return "F5";
      case '@': return "F6";
      case 'G': return "Home";
      case 'H': return "Up";
      case 'I': return "PgUp";
      case 'K': return "Left";
      case 'M': return "Right";
      case 'O': return "End";
      case 'P': return "Down";
      case 'Q': return "PgDn";
      default: break;
    }
  }
  std::string s;
  for (char c : k) {
    auto b = static_cast<unsigned char>(c);
    char buf[8];
    if (b == 27) s += "ESC";
    else if (b == 13) s += "Enter";
    else if (b < 32) { s += '^'; s += static_cast<char>('@' + b); }
    else if (b < 127) s += c;
    else { std::snprintf(buf, sizeof buf, "\\x%02x", b); s += buf; }
  }
  return s;
}

}  // namespace vonk
