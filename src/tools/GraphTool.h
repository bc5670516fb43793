// The grid drawing tool: a grid of cells holding coloured squares, ellipses and cached pictures, drawn into a
// paint box, with a pointer mapped back to its cell.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap32.h"

class TPaintBox32;

enum TJbGraphType : uint8_t { JbRect = 0, JbEllipse = 1, JbSprite = 2 };

struct TJbGraphPos {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TJbGraphPos&) const = default;
};

struct TJbGraphItem {
  int32_t UID = 0;  // stamped by the tool
  TJbGraphType Style = JbRect;
  // JbRect: 32-bit pixels, alpha red green blue from the top byte; JbEllipse: $00BBGGRR colours.
  uint32_t PenColor = 0;
  uint32_t BrushColor = 0;
  TJbGraphPos Position;
  std::string DefBit;  // the cached picture of a JbSprite
};
using PJbGraphItem = TJbGraphItem*;
using TJbIDList = std::vector<int32_t>;

struct TJbBitCacheEntry {
  TBitmap32 Bit;
  std::string Name;  // the file name without its folder
};
using TJbBitCache = std::vector<TJbBitCacheEntry>;

class TJbGraphTool {
 public:
  TJbGraphTool(int32_t w, int32_t h);

  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }
  int32_t Count() const { return fCount; }
  // The items in their order of addition, which is their drawing order.
  const std::vector<std::unique_ptr<TJbGraphItem>>& Items() const { return fList; }

  // Sets the size, then frees every item at X >= w or Y >= h; the others keep their order.
  void ResizeGrid(int32_t w, int32_t h);
  // Frees every item; UIDs start again at 0.
  void Clear();
  // Frees every item; numbering goes on.
  void DeleteAll();
  // Takes the item over and stamps it with the next UID, which it returns.
  int32_t AddItem(std::unique_ptr<TJbGraphItem> item);
  // A new item; -1, with nothing added, at posx >= the width or posy >= the height.
  int32_t AddItem(TJbGraphType style, uint32_t pencolor, uint32_t brushcolor, int32_t posx, int32_t posy,
                  const std::string& bitID = std::string());
  // The first item with the UID, or nil; its fields may be changed.
  [[nodiscard]] PJbGraphItem RetrieveItem(int32_t UID) const;
  // Frees every item whose UID is listed; the rest keep their order.
  void RemoveItems(const TJbIDList& IDlist);
  // The cell under pixel (x, y) of the control; (-1, -1) for a control without pixels.
  [[nodiscard]] TJbGraphPos GetGridPosition(const TPaintBox32& paint, int x, int y) const;
  // Every item into the paint box's buffer (sized to the control first), then a repaint.
  void Draw32(TPaintBox32& paint) const;

  // A readable BMP file into a new cache entry; its index, or -1 (nothing added) for a file that is missing
  // or, with `error` naming it, unreadable.
  int32_t LoadToCache(const std::filesystem::path& FileName, std::string* error = nullptr);
  // The picture of the first entry of that name, or nil.
  [[nodiscard]] const TBitmap32* GetCachedBitmap(const std::string& Name) const;

  uint32_t fGridCol = 0xFFFFFF;
  uint32_t fBackCol = 0;

 private:
  void DeleteItem(int index);

  int32_t fUID = 0;
  int32_t fWidth = 0;
  int32_t fHeight = 0;
  std::vector<std::unique_ptr<TJbGraphItem>> fList;
  int32_t fCount = 0;
  TJbBitCache BitmapCache;
};
