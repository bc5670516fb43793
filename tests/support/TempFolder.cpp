// Temporary folders named by a counter and the process ID, so parallel test programs never collide.
#include "support/TempFolder.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace fs = std::filesystem;

TTempFolder::TTempFolder() {
  static int counter = 0;
  path = fs::temp_directory_path() /
         ("vantrel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(path);
  fs::create_directories(path);
}

TTempFolder::~TTempFolder() {
  std::error_code ec;
  fs::remove_all(path, ec);
}

fs::path TTempFolder::Write(const fs::path& relative, std::string_view bytes) const {
  const fs::path file = path / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}
