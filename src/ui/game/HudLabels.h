// Small helpers the HUD and the target panel share: label colours, sprites by ID and pictures on controls.
#pragma once

#include <QLabel>
#include <QString>

#include "base/Log.h"
#include "platform/Image32.h"
#include "ui/game/DisplayEngine.h"

inline constexpr TColor clYellow = 0x00FFFF, clRed = 0x0000FF, clNeutralBlue = 0xFF0000, clFriendlyGreen = 0x008000;
inline constexpr TColor clSpriteError = 0x000000;

inline QString TextColour(TColor colour) {
  return QString("color: rgb(%1,%2,%3);").arg(colour & 0xFF).arg((colour >> 8) & 0xFF).arg((colour >> 16) & 0xFF);
}

// A sprite of a list by its ID; nullptr outside the list.
inline const TBitmap32* SpriteAt(const TBitmapList& list, int32_t id) {
  if (id < 0 || id >= static_cast<int32_t>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(id)];
}

inline void ShowPicture(TImage32* picture, const TBitmap32* sprite) {
  if (sprite == nullptr) {
    picture->Bitmap.SetSize(0, 0);
  } else {
    picture->Bitmap = *sprite;
  }
  picture->Changed();
}

inline void SetLabel(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}

inline void SetLabel(QLabel* label, const QString& text, TColor colour) {
  label->setStyleSheet(TextColour(colour));
  SetLabel(label, text);
}
