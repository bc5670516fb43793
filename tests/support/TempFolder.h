// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string_view>

class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path; }
  // Writes a file below the folder, creating sub-folders; returns its full path.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;

 private:
  std::filesystem::path path;
};
