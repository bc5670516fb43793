// The recording log: lines as coloured spans, kept in the order they were written.
#include "base/Log.h"

// Joins the spans with nothing between them, so any spacing must be part of the text that was
// appended.
std::string TLogLine::Text() const {
  std::string text;
  for (const TLogSpan& span : spans) text += span.text;
  return text;
}

void TRecordingLog::AddLine(std::string_view text) {
  lines.push_back(TLogLine{{TLogSpan{std::string(text), clDefaultText}}});
}

void TRecordingLog::ReplaceLastLine(std::string_view text) {
  if (lines.empty()) {
    AddLine(text);
    return;
  }
  // Taken before the spans are overwritten: a line of several colours collapses into one span that
  // keeps the first span's colour.
  const TColor colour = lines.back().spans.empty() ? clDefaultText : lines.back().spans.front().colour;
  lines.back().spans = {TLogSpan{std::string(text), colour}};
}

void TRecordingLog::StartColouredLine(std::string_view text, TColor colour) {
  lines.push_back(TLogLine{{TLogSpan{std::string(text), colour}}});
}

void TRecordingLog::AppendColoured(std::string_view text, TColor colour) {
  // An empty log has no last line to continue, so one is started; calling back() on an empty
  // vector is undefined.
  if (lines.empty()) lines.emplace_back();
  lines.back().spans.push_back(TLogSpan{std::string(text), colour});
}

std::vector<std::string> TRecordingLog::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(lines.size());
  for (const TLogLine& line : lines) texts.push_back(line.Text());
  return texts;
}
