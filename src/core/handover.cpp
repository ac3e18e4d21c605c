/*
 * Turns the hand-over block into a line of colon-separated numbers and back, sets its colours from
 * the monitor type, and reads the printer type from a file. Encoder and decoder agree only by
 * position: ten numbers in one fixed order, so a field added or moved in one must change in the
 * other. The decoder fills a block only after the whole line has passed its checks, so a bad line
 * never gives a half-filled one.
 */
#include "core/handover.h"

#include <array>
#include <charconv>
#include <cmath>

#include "console/screen.h"

namespace vonk {

namespace {
constexpr const char* kTag = "VONK1";
}

std::string encodeHandover(const HandoverBlock& b) {
  // blankLine is either empty or blanks only; its length says all of it.
  std::string s = kTag;
  // A started colour block with printer type 1 and 80 blanks becomes
  // VONK1:1:1:1:80:1:7:12:10:14:9.
  for (int v : {b.started, b.monitorType, b.printerType, static_cast<int>(b.blankLine.size()),
                b.screenBackground, b.screenForeground, b.creditColor, b.switchBackground,
                b.bannerColor, b.letterGridColor}) {
    s += ':';
    s += std::to_string(v);
  }
  return s;
}

HandoverBlock decodeHandover(const std::string& text) {
  HandoverBlock zero;
  if (text.size() > 200 || text.rfind(kTag, 0) != 0) return zero;
  std::array<int, 10> v{};
  std::size_t pos = std::string(kTag).size();
  for (int& x : v) {
    if (pos >= text.size() || text[pos] != ':') return zero;
    ++pos;
    std::size_t end = pos;
    if (end < text.size() && text[end] == '-') ++end;
    std::size_t digits = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // A lone minus sign has no digits and is refused. Six digits at most keep the number within an
    // int, so the result of from_chars needs no check.
    if (end == digits || end - digits > 6) return zero;
    std::from_chars(text.data() + pos, text.data() + end, x);
    pos = end;
  }
  if (pos != text.size()) return zero;
  // Flags and types are small; colours are text colours (foregrounds to 31).
  // The printer type is whatever PSWITCH.DAT held; all else is small.
  if (v[0] < 0 || v[0] > 1 || v[1] < 0 || v[1] > 1 || (v[3] != 0 && v[3] != 80)) return zero;
  for (int i = 4; i < 10; ++i)
    if (v[i] < 0 || v[i] > 31) return zero;
  HandoverBlock b;
  b.started = v[0];
  b.monitorType = v[1];
  b.printerType = v[2];
  b.blankLine = std::string(static_cast<std::size_t>(v[3]), ' ');
  b.screenBackground = v[4];
  b.screenForeground = v[5];
  b.creditColor = v[6];
  b.switchBackground = v[7];
  b.bannerColor = v[8];
  b.letterGridColor = v[9];
  return b;
}

void setMonitorColors(HandoverBlock& b) {
  if (b.monitorType == 1) {
    b.screenBackground = 1;
    b.screenForeground = 7;
    b.creditColor = 12;
    b.switchBackground = 10;
    b.bannerColor = 14;
    b.letterGridColor = 9;
  } else if (b.monitorType == 0) {
    b.screenBackground = 7;
    b.screenForeground = 0;
    b.creditColor = 7;
    b.switchBackground = 15;
    b.bannerColor = 15;
    b.letterGridColor = 7;
  }
}

int readPrinterSwitch(DosFiles& files) {
  try {
    files.openRead("PSWITCH.DAT");
    const std::string item = files.readItem();
    files.closeAll();
    // Halves round to the even neighbour in the default rounding mode, so 2.5 gives 2. The range
    // is tested on the double because casting one that does not fit an int is undefined.
    const double value = std::nearbyint(leadingNumber(item));
    return value >= -32768.0 && value <= 32767.0 ? static_cast<int>(value) : 1;
  } catch (const DosError&) {
    files.discardAll();
    return 1;
  }
}

}  // namespace vonk
