/*
 * Plays a scripted keyboard: readKey and discardTypeahead both consume one queue from its front,
 * so the order of calls decides which keys a program sees.
 */
#include "console/headless.h"

#include "console/screen.h"

namespace vonk {

void ScriptedTerminal::present(TextScreen& screen) {
  ++frames_;
  bells_ += screen.takeBells();
}

Key ScriptedTerminal::readKey(bool wait) {
  while (!script_.empty()) {
    if (!wait && script_.front().ahead) return "";
    Entry e = script_.front();
    // The entry leaves the queue before its action runs, so the action may script further keys.
    script_.pop_front();
    const Key& k = e.key;
    if (k == kAction) {
      e.action();
      continue;
    }
    if (k == kIdle) {
      if (!wait) return "";
      continue;
    }
    return k;
  }
  if (!wait) return "";
  throw ScriptExhausted("the program waits for a key and the test has none left");
}

void ScriptedTerminal::discardTypeahead() {
  // Stops at the first other entry, so a later burst stays queued.
  while (!script_.empty() && script_.front().ahead) {
    script_.pop_front();
    ++discarded_;
  }
}

std::size_t ScriptedTerminal::keysLeft() const {
  std::size_t n = 0;
  for (const Entry& e : script_)
    if (e.key != kIdle && e.key != kAction) ++n;
  return n;
}

}  // namespace vonk
