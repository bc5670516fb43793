// Ini files: sections in brackets and key=value lines, read and written by section and key.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Sections and keys compare without regard to ASCII letter case and keep the order they were first met in;
// a key written again keeps its place. Comments (";") and lines that are neither a section nor a key are
// kept as they stand. Booleans are "1" and "0"; a Boolean reads True for any integer other than 0.
class TIniFile {
 public:
  // Reads the file when it exists; a missing or unreadable file starts empty.
  explicit TIniFile(std::filesystem::path file);

  [[nodiscard]] bool Exists() const { return fExisted; }
  [[nodiscard]] bool ValueExists(std::string_view section, std::string_view key) const;

  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  // The default also when the value is not a whole decimal integer within 32 bits.
  [[nodiscard]] int ReadInteger(std::string_view section, std::string_view key, int def) const;
  [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key, bool def) const;

  // Line breaks in the value are written as blanks.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // Replaces the file through a temporary file and a rename; False when it could not be written.
  [[nodiscard]] bool UpdateFile() const;

 private:
  struct TLine {
    std::string text;     // the line as read or made
    std::string key;      // empty for a section header, comment or other line
    std::string value;
  };
  struct TSection {
    std::string name;
    std::vector<TLine> lines;
  };

  const TSection* FindSection(std::string_view name) const;
  const TLine* FindKey(std::string_view section, std::string_view key) const;

  std::filesystem::path fFile;
  bool fExisted = false;
  std::vector<TLine> fPreamble;  // lines before the first section
  std::vector<TSection> fSections;
};
