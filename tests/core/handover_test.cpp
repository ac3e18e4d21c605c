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
  HandoverBlock odd = test::launcherBlock(1, 7);  // a hand-edited printer switch file
  EXPECT_EQ(decodeHandover(encodeHandover(odd)).printerType, 7);
}

TEST(Handover, AnythingButAWellFormedBlockIsAStartFromTheShell) {
  const HandoverBlock zero;
  std::string good = encodeHandover(test::launcherBlock());
  for (std::string bad : {std::string(), std::string("garbage"), good + ":1", good.substr(0, good.size() - 1) + "x",
                          std::string("VONK1:1:1:1:81:1:7:12:10:14:9"), std::string("VONK1:1:1:1:80:1:7:12:10:14:99"),
                          std::string("VONK1:1:1:1:80:1:7:12:10:14"), std::string("VONK1:1:1:1:80:1:7:12:10:14:9999999"),
                          std::string(5000, '9'), std::string("VONK1:1:1:1:80:1:7:12:10:14:9\n;rm -rf /")}) {
    EXPECT_EQ(decodeHandover(bad), zero) << bad;
  }
}

}  // namespace
}  // namespace vonk
