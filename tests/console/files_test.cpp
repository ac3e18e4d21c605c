#include <gtest/gtest.h>

#include "console/files.h"
#include "support/harness.h"

namespace vonk {
namespace {
}  // namespace
}  // namespace vonk
