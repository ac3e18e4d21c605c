// Hiding words in the grid, filling it and showing the word list.
#pragma once
#include "startup/module.h"

namespace vonk {

}  // namespace vonk
