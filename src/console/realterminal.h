// The Terminal of the real machine: shows the visible page on the
// controlling terminal and reads keys from it, through the renderer and the
// key decoder. Redraws whole after a resume or a resize; a terminal smaller
// than 80 x 25 shows a request to enlarge it while the program waits
// untouched (keys pressed meanwhile are dropped, since the user cannot see
// what they would do).
#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

#include "console/keydecoder.h"
#include "console/render.h"
#include "console/termcaps.h"
#include "console/terminal.h"
#include "console/tty.h"

namespace vonk {

inline constexpr const char* kEnlargeRequest = "Please make the terminal at least 80 columns by 25 rows.";

// The debug trace named by VONK_TRACE: raw input bytes, decoded keys and
// the frames written. Off when no file is named.
class Trace {
 public:
  explicit Trace(const char* path);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;
  bool on() const { return file_ != nullptr; }
  void input(std::string_view bytes);
  void key(const Key& k);
  void frame(std::size_t bytes, long writes, bool whole);
  void note(const char* text);

 private:
  std::FILE* file_ = nullptr;
};

class RealTerminal : public Terminal {
 public:
  // A pollKey loop presents at most this often.
  static constexpr int kPollFrameMs = 30;

  RealTerminal(Tty& tty, int escDelayMs, Trace& trace, const DisplayOptions& display = {});
  void present(TextScreen& screen) override;
  Key readKey(bool wait) override;
  void discardTypeahead() override;

 private:
  void handleSignals();
  void checkSize();
  void drawFrame();
  bool inputWaiting() const;
  [[noreturn]] void terminalGone();

  Tty& tty_;
  Trace& trace_;
  KeyDecoder decoder_;
  Renderer renderer_;
  std::deque<Key> keys_;
  std::string frame_;
  TextScreen* screen_ = nullptr;
  int bells_ = 0;
  bool polling_ = false;
  bool framePending_ = false;
  bool sizeKnown_ = false;
  bool tooSmall_ = false;
  std::int64_t lastFrame_ = -1000000;
};

// Milliseconds of a clock that never goes back.
std::int64_t monotonicMs();

// VONK_ESCDELAY in milliseconds (0 to 1000), else the default.
int escDelayFromEnvironment();

// VONK_CHARSET ("auto", "utf-8" or "ascii"), VONK_COLORS ("16" or "8") and
// NO_COLOR, read once at start, and how the terminal erases. Auto is UTF-8
// except under a locale whose character set is neither UTF-8 nor plain
// ASCII (ISO-8859-1, KOI8-R, ...): there the terminal shows that character
// set, and UTF-8 would come out as rubbish.
DisplayOptions displayFromEnvironment(const TerminalDescription& terminal = {});
// For auto: the character set that nl_langinfo(CODESET) names asks for
// ASCII stand-ins. The C locale's "ANSI_X3.4-1968" does not, since a
// modern terminal under LANG=C still shows UTF-8.
bool codesetWantsAscii(std::string_view codeset);

}  // namespace vonk
