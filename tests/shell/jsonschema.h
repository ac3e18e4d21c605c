// Every document of vonk make --format json that a test makes is held to the
// shipped JSON Schema (share/vonk-make.schema.json) by Debian's validator,
// python3-jsonschema, before the test reads it. A missing validator fails
// the test: the tests' install step installs it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "shell/spawn.h"

namespace vonk::test {

// "" when every document is valid; else the validator's lines, each naming
// the document (its index), the place and the fault.
inline std::string schemaFaults(const std::vector<std::string>& documents) {
  static int serial = 0;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("vonk-json-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::create_directories(folder);
  std::vector<std::string> args = {VONK_JSON_VALIDATOR, VONK_JSON_SCHEMA};
  for (std::size_t i = 0; i < documents.size(); ++i) {
    const std::string name = "document-" + std::to_string(i) + ".json";
    std::ofstream(folder / name, std::ios::binary) << documents[i];
    args.push_back(name);
  }
  std::string faults;
  if (::access(VONK_PYTHON, X_OK) != 0) {
    faults = std::string(VONK_PYTHON) +
             " is not installed: apt-get install python3-jsonschema (scripts/install-deps.sh test)";
  } else {
    const Ran r = runProgram(VONK_PYTHON, args, folder);
    if (r.status != 0) faults = r.out + r.err + "(validator exit status " + std::to_string(r.status) + ")";
  }
  std::filesystem::remove_all(folder);
  return faults;
}

// The document, parsed, once the schema has taken it (a test failure names
// what it does not take).
inline nlohmann::json validJson(const std::string& text) {
  const std::string faults = schemaFaults({text});
  EXPECT_EQ(faults, "") << "the JSON does not match the schema";
  return nlohmann::json::parse(text);
}

}  // namespace vonk::test
