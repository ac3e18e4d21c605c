// The hand-over block: the one piece of state that survives when one
// program hands control to the other. Both programs use this one record.
#pragma once
#include <string>

#include "console/platform.h"  // kHandoverVariable

namespace vonk {

struct HandoverBlock {
  int started = 0;
  int monitorType = 0;  // 1 colour, 0 monochrome
  int printerType = 0;  // 1 continuous feed, 2 single sheet
  std::string blankLine;  // 80 blanks once the launcher has set it
  int screenBackground = 0;
  int screenForeground = 0;
  int creditColor = 0;
  int switchBackground = 0;
  int bannerColor = 0;
  int letterGridColor = 0;
  friend bool operator==(const HandoverBlock&, const HandoverBlock&) = default;
};

// The block as one line of text for the environment of the next program,
// and back. A value that is not exactly such a line (missing, malformed,
// out of range, hostile) gives the block of a start from the shell: all
// numbers 0 and blankLine empty.
std::string encodeHandover(const HandoverBlock& block);
HandoverBlock decodeHandover(const std::string& text);

// The six colour fields of the block from its monitor type, as the launcher
// sets them: 1 colour, 0 monochrome; any other type leaves them as they are.
void setMonitorColors(HandoverBlock& block);

// The printer type that PSWITCH.DAT on drive C holds. A missing or
// unreadable switch file, or a number too big for the block's field, is the
// continuous-feed printer (1): the file is written when the user sets the
// switch.
int readPrinterSwitch(DosFiles& files);

}  // namespace vonk
