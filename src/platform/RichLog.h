// The rich message log control and the progress gauge: the window side of the engine's log and gauge.
#pragma once

#include <QTextEdit>
#include <QWidget>
#include <string_view>

#include "base/Log.h"
#include "platform/Bitmap32.h"

struct TFontStyle {
  bool Bold = false;
  bool Underline = false;
};

// A read-only rich-text log without scroll bars that keeps its last line in sight. Texts are Windows-1252.
// Runs without a colour of their own use DefaultColour; every run is in the control's font, with the style
// given on top of it.
class TRichLog : public QTextEdit, public TLogOutput {
  Q_OBJECT
 public:
  explicit TRichLog(QWidget* parent = nullptr);

  TColor DefaultColour = clDefaultText;

  void AddLine(std::string_view text) override;
  void ReplaceLastLine(std::string_view text) override;
  void StartColouredLine(std::string_view text, TColor colour) override;
  void AppendColoured(std::string_view text, TColor colour) override;
  void Repaint() override;

  // A new last line, or a run continuing the last line, in a colour and style.
  void StartStyledLine(std::string_view text, TColor colour, TFontStyle style);
  void AppendStyled(std::string_view text, TColor colour, TFontStyle style);

  // The text of each line, Windows-1252.
  std::vector<std::string> Lines() const;
  // The whole text with its colours and styles as a rich-text (RTF) document, Windows-1252.
  std::string RichText() const;

 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void NewLine();
  void Insert(std::string_view text, TColor colour, TFontStyle style);
};

// A horizontal bar from Min to Max, optionally with the percentage in its middle.
class TGaugeBar : public QWidget, public TGauge {
  Q_OBJECT
 public:
  explicit TGaugeBar(QWidget* parent = nullptr);

  TColor BarColour = 0x000080;  // maroon
  TColor BackColour = 0x000000;
  TColor TextColour = 0xFFFFFF;
  bool ShowText = true;

  void SetMin(int32_t value) override;
  void SetMax(int32_t value) override;
  void SetPosition(int32_t value) override;
  void AddPosition(int32_t delta) override;
  void Repaint() override;

  int32_t Min() const { return fMin; }
  int32_t Max() const { return fMax; }
  int32_t Position() const { return fPosition; }
  // Whole percent of the way from Min to Max, 0 .. 100.
  int Percent() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int32_t fMin = 0;
  int32_t fMax = 100;
  int32_t fPosition = 0;
};
