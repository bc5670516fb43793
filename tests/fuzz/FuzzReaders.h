// Every reader of outside data, each fed raw bytes through the entry point the game uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

struct TFuzzReader {
  std::string_view Name;  // also the corpus folder's name
  void (*Feed)(const uint8_t* data, size_t size);
};

// The readers in a fixed order.
const std::vector<TFuzzReader>& FuzzReaders();
// Nil for an unknown name.
const TFuzzReader* FindFuzzReader(std::string_view name);

// The program folder the readers work in: a copy of `shipped` (a built program folder, holding data/ and
// gfx/) made once, so readers that take a whole folder see the shipped content around the fuzzed file.
void PrepareFuzzProgramFolder(const std::filesystem::path& shipped);
