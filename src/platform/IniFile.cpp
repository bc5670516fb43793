// Ini files read and written by section and key.
#include "platform/IniFile.h"

#include <charconv>

#include "base/Files.h"
#include "base/Text.h"

namespace {

// Keeps an ini file in memory as sections of lines, each line with its raw text and, where it has
// one, a parsed key and value. The constructor parses the file once; reads and writes then find
// the section first and the key inside it. The typed writes end in WriteString and change memory
// only, so UpdateFile must follow to put them on disk. It writes the raw texts back in order,
// which is how comments and unknown lines survive.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameName(std::string_view a, std::string_view b) { return AsciiLower(a) == AsciiLower(b); }

}  // namespace

TIniFile::TIniFile(std::filesystem::path file) : fFile(std::move(file)) {
  const auto lines = ReadLines(fFile);
  if (!lines) return;
  fExisted = true;
  for (const std::string& raw : *lines) {
    const std::string_view line = Trimmed(raw);
    // The length test keeps a lone bracket from counting as a header and the substr length from
    // wrapping below zero.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      fSections.push_back({std::string(Trimmed(line.substr(1, line.size() - 2))), {}});
      continue;
    }
    // Starts with the untrimmed line and no key; lookups skip entries whose key is empty.
    TLine entry{raw, {}, {}};
    const size_t equals = line.find('=');
    // The first equals sign divides the line, so "a=b=c" has key "a" and value "b=c"; a line that
    // starts with one gets no key.
    if (!line.empty() && line.front() != ';' && equals != std::string_view::npos && equals > 0) {
      entry.key = std::string(Trimmed(line.substr(0, equals)));
      entry.value = std::string(Trimmed(line.substr(equals + 1)));
    }
    (fSections.empty() ? fPreamble : fSections.back().lines).push_back(std::move(entry));
  }
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view name) const {
  // The first match wins: when a section name occurs twice, keys in the second are not found.
  for (const TSection& section : fSections) {
    if (SameName(section.name, name)) return &section;
  }
  return nullptr;
}

const TIniFile::TLine* TIniFile::FindKey(std::string_view section, std::string_view key) const {
  const TSection* found = FindSection(section);
  if (!found) return nullptr;
  for (const TLine& line : found->lines) {
    if (!line.key.empty() && SameName(line.key, key)) return &line;
  }
  return nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindKey(section, key) != nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const TLine* line = FindKey(section, key);
  return line ? line->value : std::string(def);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  const TLine* line = FindKey(section, key);
  if (!line) return def;
  std::string_view text = line->value;
  // from_chars does not accept a leading plus, so "+12" is read from the "1" on.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text: "12px", an empty value and one too large for int all
  // give the default.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return def;
  return value;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view rawValue) {
  // A line break would end the value early and turn its rest into a line of its own.
  std::string value(rawValue);
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  // The cast is sound because this method is not const, so the sections may be changed.
  TSection* found = const_cast<TSection*>(FindSection(section));
  if (!found) {
    fSections.push_back({std::string(section), {}});
    found = &fSections.back();
  }
  const std::string text = std::string(key) + "=" + value;
  for (TLine& line : found->lines) {
    if (!line.key.empty() && SameName(line.key, key)) {
      // The line is made anew, so "a = 1" becomes "a=2" without its blanks, in its old place.
      line = {text, line.key, value};
      return;
    }
  }
  found->lines.push_back({text, std::string(key), value});
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::UpdateFile() const {
  std::vector<std::string> lines;
  for (const TLine& line : fPreamble) lines.push_back(line.text);
  for (const TSection& section : fSections) {
    // Headers are rebuilt from the trimmed name: "[ A ]" comes back as "[A]".
    lines.push_back("[" + section.name + "]");
    for (const TLine& line : section.lines) lines.push_back(line.text);
  }
  return ReplaceFileLines(fFile, lines);
}
