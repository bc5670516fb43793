// The rich message log and the progress gauge.
#include "platform/RichLog.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "platform/QtText.h"

TRichLog::TRichLog(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::ClickFocus);
  setUndoRedoEnabled(false);
}

void TRichLog::NewLine() {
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
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TRichLog::AddLine(std::string_view text) { StartStyledLine(text, DefaultColour, {}); }

void TRichLog::ReplaceLastLine(std::string_view text) {
  if (document()->isEmpty()) {
    AddLine(text);
    return;
  }
  QTextCursor cursor(document()->lastBlock());
  cursor.movePosition(QTextCursor::NextCharacter);  // the format of the line's first run
  const QTextCharFormat format = cursor.charFormat();
  cursor.movePosition(QTextCursor::StartOfBlock);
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

void TRichLog::Repaint() { viewport()->repaint(); }

std::vector<std::string> TRichLog::Lines() const {
  std::vector<std::string> lines;
  if (document()->isEmpty()) return lines;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    lines.push_back(FromQString(block.text()));
  return lines;
}

void TRichLog::mousePressEvent(QMouseEvent* event) {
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
  if (fMax <= fMin) return 0;
  const int64_t done = std::clamp<int64_t>(static_cast<int64_t>(fPosition) - fMin, 0, static_cast<int64_t>(fMax) - fMin);
  return static_cast<int>(done * 100 / (static_cast<int64_t>(fMax) - fMin));
}

void TGaugeBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(BackColour));
  painter.fillRect(QRect(0, 0, width() * Percent() / 100, height()), ToQColor(BarColour));
  if (ShowText) {
    painter.setPen(ToQColor(TextColour));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(Percent()) + "%");
  }
}
