// The sign of life of a long `vonk make` for the person at the terminal:
// "made 4000 of 10000 puzzles" on standard error, written over in place
// with a carriage return, from half a second into the run and at most four
// times a second; a last step without a count (writing a PDF) shows the
// seconds passing. The line is ended with a newline when the run ends.
// Nothing at all when it is off: standard error is not a terminal, the
// puzzles go to the terminal themselves, or --quiet.
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace vonk::shell {

class Progress {
 public:
  Progress(bool on, int count);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Whether the progress is for a terminal: standard error is one, and the
  // output (standard output when "") is not on it.
  static bool wanted(const std::string& output);

  // The puzzles made so far; called by the thread that writes them.
  void made(int n);
  // Lines for standard error, in place of the progress line, which is
  // written again after them.
  void say(const std::string& lines);
  // The last step, which has no count: shown with the seconds it takes
  // until finish().
  void lastStep(const std::string& what);
  // The run is done: the line shows the count and ends.
  void finish();

 private:
  using Clock = std::chrono::steady_clock;
  void draw(const std::string& text);  // with mutex_ held
  void stopTicker();
  void tick();

  const bool on_;
  const int count_;
  const Clock::time_point start_ = Clock::now();
  Clock::time_point lastDrawn_{};
  std::mutex mutex_;
  std::string line_;   // what the line shows; "" nothing yet
  bool ended_ = false;
  std::string step_;   // the last step's name
  Clock::time_point stepStart_{};
  bool stop_ = false;
  std::condition_variable wake_;
  std::thread ticker_;
};

}  // namespace vonk::shell
