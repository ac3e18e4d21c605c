// One word list being edited, the directory of saved lists, and the list
// picker's highlight.
#pragma once
#include <array>
#include <string>

namespace vonk {

inline constexpr int kListSlots = 30;
inline constexpr int kDirectoryCapacity = 152;

struct WordList {
  std::string listName;
  std::array<std::string, 32> wordSlots;  // 1..30 the words, 31 a spare, 0 unused
};

struct ListDirectory {
  std::array<std::string, 154> listNames;  // 1..152 the names, 153 a spare, 0 unused
  std::string otherPath;
};

struct PickerState {
  int pickerEntry = 1;
  int pickerRow = 2;
  int pickerColumn = 1;
};

}  // namespace vonk
