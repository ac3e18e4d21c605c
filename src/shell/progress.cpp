#include "shell/progress.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/cmdline.h"

namespace vonk::shell {

namespace {

// A run shorter than this needs no sign of life; the line changes at most
// once in kInterval.
constexpr auto kFirstShown = std::chrono::milliseconds(500);
constexpr auto kInterval = std::chrono::milliseconds(250);

void writeAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDERR_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a progress line that cannot be written is not missed
    done += static_cast<std::size_t>(n);
  }
}

// The terminal a descriptor or a file is, if it is one.
bool sameTerminal(const struct stat& a, const struct stat& b) {
  return S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode) && a.st_rdev == b.st_rdev;
}

}  // namespace

bool Progress::wanted(const std::string& output) {
  if (!::isatty(STDERR_FILENO)) return false;
  if (output.empty()) return !::isatty(STDOUT_FILENO);
  // -o /dev/tty and the like: the pages are on the terminal already.
  struct stat err{}, out{};
  return !(::fstat(STDERR_FILENO, &err) == 0 && ::stat(output.c_str(), &out) == 0 && sameTerminal(err, out));
}

Progress::Progress(bool on, int count) : on_(on), count_(count) {}

Progress::~Progress() {
  stopTicker();
  // Ended by a failure: the line stays as far as it got, and the message
  // that follows stands on a line of its own.
  std::lock_guard<std::mutex> lock(mutex_);
  if (!line_.empty() && !ended_) writeAll("\n");
}

void Progress::draw(const std::string& text) {
  std::string out = "\r" + text;
  if (text.size() < line_.size()) out += std::string(line_.size() - text.size(), ' ');
  writeAll(out);
  line_ = text;
  lastDrawn_ = Clock::now();
}

void Progress::made(int n) {
  if (!on_) return;
  const Clock::time_point now = Clock::now();
  std::lock_guard<std::mutex> lock(mutex_);
  if (now - start_ < kFirstShown || now - lastDrawn_ < kInterval) return;
  draw("made " + std::to_string(n) + " of " + std::to_string(count_) + " puzzles");
}

void Progress::say(const std::string& said) {
  if (said.empty()) return;
  const std::string lines = printable(said);
  std::lock_guard<std::mutex> lock(mutex_);
  if (line_.empty()) {
    writeAll(lines);
    return;
  }
  writeAll("\r" + std::string(line_.size(), ' ') + "\r" + lines + line_);
}

void Progress::lastStep(const std::string& what) {
  if (!on_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    step_ = what;
    stepStart_ = Clock::now();
  }
  ticker_ = std::thread([this] { tick(); });
}

void Progress::tick() {
  std::unique_lock<std::mutex> lock(mutex_);
  long shownSeconds = -1;
  while (!stop_) {
    const Clock::time_point now = Clock::now();
    const long seconds = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now - stepStart_).count());
    if (now - start_ >= kFirstShown && seconds != shownSeconds) {
      draw("made " + std::to_string(count_) + " of " + std::to_string(count_) + " puzzles, " + step_ + " (" +
           std::to_string(seconds) + " s)");
      shownSeconds = seconds;
    }
    wake_.wait_for(lock, kInterval);
  }
}

void Progress::stopTicker() {
  if (!ticker_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  ticker_.join();
}

void Progress::finish() {
  stopTicker();
  std::lock_guard<std::mutex> lock(mutex_);
  if (line_.empty() || ended_) return;
  draw("made " + std::to_string(count_) + " of " + std::to_string(count_) + " puzzles");
  writeAll("\n");
  ended_ = true;
}

}  // namespace vonk::shell
