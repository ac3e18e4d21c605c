/*
 * Checks that a handover block survives encoding and decoding, that the monitor type picks the six
 * colours, and that malformed text decodes to a default block.
 */
#include "core/handover.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace vonk {
namespace {

TEST(Handover, TheBlockTravelsUnchanged) {
  for (int monitor : {0, 1}) {
    HandoverBlock b = test::launcherBlock(monitor, 2);
    EXPECT_EQ(decodeHandover(encodeHandover(b)), b);
  }
  // A printer type of 7 must come back as 7, neither clamped nor turned into a rejected block.
  HandoverBlock odd = test::launcherBlock(1, 7);  // a hand-edited printer switch file
  EXPECT_EQ(decodeHandover(encodeHandover(odd)).printerType, 7);
}

TEST(Handover, TheMonitorTypeSetsTheSixColours) {
  struct Case {
    int monitor;
    int background, foreground, credit, switchBack, banner, letterGrid;
  };
  for (const Case& c : {Case{1, 1, 7, 12, 10, 14, 9}, Case{0, 7, 0, 7, 15, 15, 7}, Case{5, 3, 3, 3, 3, 3, 3}}) {
    HandoverBlock b;
    b.monitorType = c.monitor;
    // The 3 occurs in no expected colour for monitors 1 and 0, so a colour left unset there shows
    // up; for monitor 5 all six must still be 3, meaning an unknown type changes nothing.
    b.screenBackground = b.screenForeground = b.creditColor = b.switchBackground = b.bannerColor =
        b.letterGridColor = 3;
    setMonitorColors(b);
    EXPECT_EQ(b.screenBackground, c.background) << c.monitor;
    EXPECT_EQ(b.screenForeground, c.foreground) << c.monitor;
    EXPECT_EQ(b.creditColor, c.credit) << c.monitor;
    EXPECT_EQ(b.switchBackground, c.switchBack) << c.monitor;
    EXPECT_EQ(b.bannerColor, c.banner) << c.monitor;
    EXPECT_EQ(b.letterGridColor, c.letterGrid) << c.monitor;
  }
}

TEST(Handover, AnythingButAWellFormedBlockIsAStartFromTheShell) {
  const HandoverBlock zero;
  std::string good = encodeHandover(test::launcherBlock());
  // Near misses of a good string: a field too many or too few, a letter in a number, 81 for 80, a
  // colour of 99 or 9999999, text after a newline. Comparing whole blocks also catches fields
  // filled before the decoder gave up.
  for (std::string bad : {std::string(), std::string("garbage"), good + ":1", good.substr(0, good.size() - 1) + "x",
                          std::string("VONK1:1:1:1:81:1:7:12:10:14:9"), std::string("VONK1:1:1:1:80:1:7:12:10:14:99"),
                          std::string("VONK1:1:1:1:80:1:7:12:10:14"), std::string("VONK1:1:1:1:80:1:7:12:10:14:9999999"),
                          std::string(5000, '9'), std::string("VONK1:1:1:1:80:1:7:12:10:14:9\n;rm -rf /")}) {
    EXPECT_EQ(decodeHandover(bad), zero) << bad;
  }
}

}  // namespace
}  // namespace vonk
