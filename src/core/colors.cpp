/*
 * Looks up fixed colour numbers by monitor type; each list follows the field order of ColorScheme.
 */
#include "core/colors.h"

namespace vonk {

ColorScheme colorSchemeFor(int monitorType) {
  if (monitorType == 1)
    return ColorScheme{12, 15, 2, 10, 9, 3, 6, 14, 13, 7, 1, 2, 30, 28};
  if (monitorType == 0)
    return ColorScheme{15, 0, 7, 15, 7, 15, 7, 15, 7, 0, 7, 7, 23, 23};
  return ColorScheme{};
}

}  // namespace vonk
