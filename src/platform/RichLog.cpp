// The rich message log and the progress gauge.
#include "platform/RichLog.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <algorithm>

#include "platform/QtText.h"

// Keeps the log as a Qt text document in which each line is a block and each coloured or styled
// run a fragment. Added text passes through Insert, with NewLine before it when a line starts;
// ReplaceLastLine edits the last block in place. Lines and RichText walk the same blocks to export
// them. The gauge below is separate: its setters store a value and queue a repaint, and the
// painting derives bar and label from Percent.
TRichLog::TRichLog(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::ClickFocus);
  setUndoRedoEnabled(false);
}

void TRichLog::NewLine() {
  // An empty document already has one block, which the first line uses; a new one would leave a
  // blank line on top.
  if (document()->isEmpty()) return;
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertBlock();
}

void TRichLog::Insert(std::string_view text, TColor colour, TFontStyle style) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat format;
  format.setForeground(ToQColor(colour));
  format.setFontWeight(style.Bold ? QFont::Bold : font().weight());
  format.setFontUnderline(style.Underline);
  cursor.insertText(ToQString(text), format);
  // The bars are hidden but still hold the scroll position, so moving to the maximum shows the
  // newest text.
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TRichLog::AddLine(std::string_view text) { StartStyledLine(text, DefaultColour, {}); }

void TRichLog::ReplaceLastLine(std::string_view text) {
  if (document()->isEmpty()) {
    AddLine(text);
    return;
  }
  QTextCursor cursor(document()->lastBlock());
  // charFormat describes the character before the cursor, so the cursor must first step past one.
  // The new text takes this format throughout: a red run followed by a blue one becomes all red.
  cursor.movePosition(QTextCursor::NextCharacter);  // the format of the line's first run
  const QTextCharFormat format = cursor.charFormat();
  cursor.movePosition(QTextCursor::StartOfBlock);
  // The selection ends before the block's end, so insertText replaces the words and leaves the
  // line itself standing.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(ToQString(text), format);
}

void TRichLog::StartColouredLine(std::string_view text, TColor colour) { StartStyledLine(text, colour, {}); }

void TRichLog::AppendColoured(std::string_view text, TColor colour) { AppendStyled(text, colour, {}); }

void TRichLog::StartStyledLine(std::string_view text, TColor colour, TFontStyle style) {
  NewLine();
  Insert(text, colour, style);
}

void TRichLog::AppendStyled(std::string_view text, TColor colour, TFontStyle style) { Insert(text, colour, style); }

// A QTextEdit draws its text on the viewport, so that is the widget to repaint.
void TRichLog::Repaint() { viewport()->repaint(); }

std::vector<std::string> TRichLog::Lines() const {
  std::vector<std::string> lines;
  // Without this, the single block of an empty document would come out as one empty line.
  if (document()->isEmpty()) return lines;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    lines.push_back(FromQString(block.text()));
  return lines;
}

std::string TRichLog::RichText() const {
  std::vector<TColor> colours;  // the colour table, in order of first use
  // Gives a colour's place in the table, adding it when new. Places count from 1 because the table
  // opens with an empty entry 0, the reader's default colour.
  auto colourIndex = [&colours](TColor colour) {
    const auto at = std::find(colours.begin(), colours.end(), colour);
    if (at != colours.end()) return static_cast<int>(at - colours.begin()) + 1;
    colours.push_back(colour);
    return static_cast<int>(colours.size());
  };
  std::string body;
  if (!document()->isEmpty()) {
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        const QTextCharFormat format = fragment.charFormat();
        const QColor c = format.foreground().color();
        // Red goes in the low byte: red 255, green 128, blue 0 gives 0x0080FF.
        const TColor colour = static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
        // Each run is a group in braces, so its colour, bold and underline end with it.
        body.append("{\\cf").append(std::to_string(colourIndex(colour)));
        if (format.fontWeight() >= QFont::Bold) body += "\\b";
        if (format.fontUnderline()) body += "\\ul";
        // This blank ends the control word and is not shown; without it the text could be read as
        // part of the word.
        body += ' ';
        for (const char ch : FromQString(fragment.text())) {
          const auto byte = static_cast<unsigned char>(ch);
          // These three characters are RTF syntax and need a backslash to stand for themselves.
          if (ch == '\\' || ch == '{' || ch == '}') {
            body += '\\';
            body += ch;
          } else if (byte >= 0x80 || byte < 0x20) {
            static const char* const kHex = "0123456789abcdef";
            body += "\\'";
            // High half first: byte 0xE9 is written as \'e9.
            body += kHex[byte >> 4];
            body += kHex[byte & 0xF];
          } else {
            body += ch;
          }
        }
        body += '}';
      }
      body += "\\par\n";
    }
  }
  // The colour table must come before the text but is complete only after the walk, so the header
  // is put together last.
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}{\\colortbl ;";
  for (const TColor colour : colours) {
    rtf.append("\\red").append(std::to_string(colour & 0xFF));
    rtf.append("\\green").append(std::to_string((colour >> 8) & 0xFF));
    rtf.append("\\blue").append(std::to_string((colour >> 16) & 0xFF)).append(";");
  }
  rtf.append("}\n\\f0\\fs14\n").append(body).append("}\n");
  return rtf;
}

void TRichLog::mousePressEvent(QMouseEvent* event) {
  // The base class goes first, so cursor and selection are up to date when Clicked is received.
  QTextEdit::mousePressEvent(event);
  emit Clicked();
}

TGaugeBar::TGaugeBar(QWidget* parent) : QWidget(parent) {}

void TGaugeBar::SetMin(int32_t value) {
  fMin = value;
  update();
}

void TGaugeBar::SetMax(int32_t value) {
  fMax = value;
  update();
}

void TGaugeBar::SetPosition(int32_t value) {
  fPosition = value;
  update();
}

void TGaugeBar::AddPosition(int32_t delta) { SetPosition(fPosition + delta); }

void TGaugeBar::Repaint() { repaint(); }

int TGaugeBar::Percent() const {
  // An empty or reversed range counts as 0 and keeps the division below from dividing by zero.
  if (fMax <= fMin) return 0;
  // Works in 64 bits because the distance between two 32-bit values can exceed 32 bits. Positions
  // outside the range are held at its ends; Min 10, Max 40, Position 25 gives 15 * 100 / 30 = 50.
  const int64_t done = std::clamp<int64_t>(static_cast<int64_t>(fPosition) - fMin, 0, static_cast<int64_t>(fMax) - fMin);
  return static_cast<int>(done * 100 / (static_cast<int64_t>(fMax) - fMin));
}

void TGaugeBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(BackColour));
  // The bar follows the whole percent, not the exact position: 33 percent of 250 pixels is 82,
  // rounded down.
  painter.fillRect(QRect(0, 0, width() * Percent() / 100, height()), ToQColor(BarColour));
  if (ShowText) {
    painter.setPen(ToQColor(TextColour));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(Percent()) + "%");
  }
}
