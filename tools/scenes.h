// The screens the README shows, made by the real programs on a headless
// machine: each is the program's own screen model at the moment it waits
// for the next key, after the keys a user would press to get there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"

namespace vonk::pictures {

struct Scene {
  std::string name;  // the picture's file name without ".png"
  Page page;         // the visible page
};

// The sample lists of samplesFolder are drive C. Throws std::runtime_error
// when a program does not reach the screen it should.
std::vector<Scene> readmeScenes(const std::string& samplesFolder);

// A digest of every cell (character and colours): two pages with the same
// digest look the same, whatever fonts draw them.
std::string pageDigest(const Page& page);

}  // namespace vonk::pictures
