// What the engine needs of its message log and progress gauge; the windows implement these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// $00BBGGRR colour values, blue in the high byte.
using TColor = uint32_t;

inline constexpr TColor clDebugGrey = 0x606060;
inline constexpr TColor clFailure = 0x000080;
inline constexpr TColor clSuccess = 0x006000;
inline constexpr TColor clPlayerAttack = 0x600000;
inline constexpr TColor clAttackOnPlayer = 0x001060;
inline constexpr TColor clSystem = 0x800080;
inline constexpr TColor clPurchase = 0x008000;
inline constexpr TColor clShopFull = 0x000060;
inline constexpr TColor clTooTired = 0x004080;
inline constexpr TColor clExamine = 0x008018;
inline constexpr TColor clDefaultText = 0x000000;

// The rich-text log the engine appends game messages, debug lines and progress lines to.
class TLogOutput {
 public:
  virtual ~TLogOutput() = default;
  // A new last line in the default colour.
  virtual void AddLine(std::string_view text) = 0;
  // Overwrites the text of the last line in place.
  virtual void ReplaceLastLine(std::string_view text) = 0;
  // An empty new last line, then the text in the colour at the very end of the log.
  virtual void StartColouredLine(std::string_view text, TColor colour) = 0;
  // The text in the colour at the very end of the log, continuing the last line.
  virtual void AppendColoured(std::string_view text, TColor colour) = 0;
  // Shows the current content at once (long work runs without yielding).
  virtual void Repaint() = 0;
};

// The progress gauge of loading and generation.
class TGauge {
 public:
  virtual ~TGauge() = default;
  virtual void SetMin(int32_t value) = 0;
  virtual void SetMax(int32_t value) = 0;
  virtual void SetPosition(int32_t value) = 0;
  virtual void AddPosition(int32_t delta) = 0;
  virtual void Repaint() = 0;
};

class TNullLog final : public TLogOutput {
 public:
  void AddLine(std::string_view) override {}
  void ReplaceLastLine(std::string_view) override {}
  void StartColouredLine(std::string_view, TColor) override {}
  void AppendColoured(std::string_view, TColor) override {}
  void Repaint() override {}
};

class TNullGauge final : public TGauge {
 public:
  void SetMin(int32_t) override {}
  void SetMax(int32_t) override {}
  void SetPosition(int32_t) override {}
  void AddPosition(int32_t) override {}
  void Repaint() override {}
};

// One run of text in one colour within a log line.
struct TLogSpan {
  std::string text;
  TColor colour;
  bool operator==(const TLogSpan&) const = default;
};

// One line of a recorded log.
struct TLogLine {
  std::vector<TLogSpan> spans;
  std::string Text() const;
};

// Keeps what was written, for tests and for windows that render it later.
class TRecordingLog final : public TLogOutput {
 public:
  void AddLine(std::string_view text) override;
  void ReplaceLastLine(std::string_view text) override;
  void StartColouredLine(std::string_view text, TColor colour) override;
  void AppendColoured(std::string_view text, TColor colour) override;
  void Repaint() override { ++repaints; }

  const std::vector<TLogLine>& Lines() const { return lines; }
  std::vector<std::string> Texts() const;
  int RepaintCount() const { return repaints; }
  void Clear() { lines.clear(); }

 private:
  std::vector<TLogLine> lines;
  int repaints = 0;
};

class TRecordingGauge final : public TGauge {
 public:
  void SetMin(int32_t value) override { min = value; }
  void SetMax(int32_t value) override { max = value; }
  void SetPosition(int32_t value) override { position = value; }
  void AddPosition(int32_t delta) override { position += delta; }
  void Repaint() override { ++repaints; }

  int32_t min = 0;
  int32_t max = 0;
  int32_t position = 0;
  int repaints = 0;
};
