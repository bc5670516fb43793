// Replays every kept fuzzing input through its reader, so the sanitizers prove them on every test run.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzReaders.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(VANTREL_SOURCE_DIR) / "fuzz" / "corpus";

// A missing folder gives an empty list instead of an exception, and the caller turns that into a
// failure naming the reader.
std::vector<fs::path> Inputs(const fs::path& folder) {
  std::vector<fs::path> files;
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
  // Directory order is unspecified, so sorting keeps the replay order the same between runs.
  std::sort(files.begin(), files.end());
  return files;
}

class CorpusReplay : public ::testing::TestWithParam<TFuzzReader> {
 protected:
  // Runs once before the first reader's test and copies the shipped data and graphics into the
  // temporary folder where the inputs are placed.
  static void SetUpTestSuite() { PrepareFuzzProgramFolder(VANTREL_PROGRAM_DIR); }
};

// Nothing is asserted about what the reader makes of the bytes, as a refusal is a valid outcome;
// only a crash, an escaping exception or a sanitizer report fails here.
TEST_P(CorpusReplay, EveryKeptInputReadsWithoutAFault) {
  const auto files = Inputs(kCorpus / std::string(GetParam().Name));
  ASSERT_FALSE(files.empty()) << "no corpus for reader " << GetParam().Name;
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GetParam().Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
}

// Every corpus folder belongs to a reader, so no kept input goes unreplayed.
TEST(CorpusFolders, EachNamesAReader) {
  for (const auto& entry : fs::directory_iterator(kCorpus))
    EXPECT_NE(FindFuzzReader(entry.path().filename().string()), nullptr) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Readers, CorpusReplay, ::testing::ValuesIn(FuzzReaders()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
