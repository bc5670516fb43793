// One libFuzzer target: the reader named at build time, in a program folder copied from the built one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzReaders.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrepareFuzzProgramFolder(VANTREL_PROGRAM_DIR);
  if (FindFuzzReader(VANTREL_FUZZ_READER) == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TFuzzReader* reader = FindFuzzReader(VANTREL_FUZZ_READER);
  reader->Feed(data, size);
  return 0;
}
