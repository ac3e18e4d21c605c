/*
 * Sets up what a headless program test needs and reads back what the program did. A Machine maps
 * its own temporary folder as a drive, and its readers look at whichever page is visible when they
 * are called. runUntilIdle turns the exceptions that end a program body into a RunResult, after
 * which a test can inspect screen and folder.
 */
#include "support/harness.h"

#include <fstream>
#include <random>
#include <sstream>

namespace vonk::test {

TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    auto p = std::filesystem::temp_directory_path() / ("vonk-test-" + std::to_string(rd()));
    // False means the name is already taken, so the loop draws another number; other failures
    // throw.
    if (std::filesystem::create_directory(p)) {
      path_ = p;
      break;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken rights off the folder, which would stop the removal. The error code
  // keeps both calls from throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream f(path_ / name, std::ios::binary);
  f << bytes;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream f(path_ / name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

HandoverBlock blockWithoutColors(int monitorType, int printerType) {
  HandoverBlock b;
  b.started = 1;
  b.monitorType = monitorType;
  b.printerType = printerType;
  b.blankLine = std::string(80, ' ');
  return b;
}

HandoverBlock launcherBlock(int monitorType, int printerType) {
  HandoverBlock b = blockWithoutColors(monitorType, printerType);
  setMonitorColors(b);
  return b;
}

std::string listFile(const std::vector<std::string>& words, std::size_t slots) {
  std::string out;
  // Words beyond slots are dropped: one word AB with two slots gives "AB" and then "", each ending
  // in CR LF.
  for (std::size_t i = 0; i < slots; ++i) out += "\"" + (i < words.size() ? words[i] : "") + "\"\r\n";
  return out;
}

RunResult runUntilIdle(const std::function<void()>& body) {
  try {
    body();
  } catch (const ScriptExhausted&) {
    return {Outcome::Waiting, "", ""};
  } catch (const ProgramSwitch& s) {
    return {Outcome::Switched, s.name, s.block};
  } catch (const ProgramExit&) {
    return {Outcome::Exited, "", ""};
  }
  // A plain return fails the test; the Exited below only fills the result.
  ADD_FAILURE() << "the program returned by itself";
  return {Outcome::Exited, "", ""};
}

// dir is declared before m, so the folder exists when m gets its printer path.
Machine::Machine() : m(dir.file("PRINTER.TXT")) { m.files.setDrive('C', dir.path().string()); }

std::string Machine::text(int row, int column, int length) const {
  const TextScreen& s = m.console;
  // Columns count from 1 and last is inclusive: column 34 with length 8 ends at 41.
  int last = length < 0 ? kColumns : column + length - 1;
  std::string out;
  for (int c = column; c <= last && c <= kColumns; ++c) out.push_back(static_cast<char>(s.cell(s.visiblePage(), row, c).ch));
  return out;
}

const Cell& Machine::cell(int row, int column) const {
  const TextScreen& s = m.console;
  return s.cell(s.visiblePage(), row, column);
}

::testing::AssertionResult Machine::colorsAre(int row, int from, int to, int fg, int bg) const {
  // Stops at the first mismatch; an empty range, from above to, succeeds.
  for (int c = from; c <= to; ++c) {
    const Cell& x = cell(row, c);
    if (x.fg != fg || x.bg != bg)
      return ::testing::AssertionFailure() << "row " << row << " column " << c << " has " << int(x.fg) << " on "
                                           << int(x.bg) << ", expected " << fg << " on " << bg;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vonk::test
