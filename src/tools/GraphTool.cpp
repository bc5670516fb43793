// The grid drawing tool.
#include "tools/GraphTool.h"

#include <QRect>
#include <algorithm>
#include <system_error>

#include "base/Rounding.h"
#include "platform/PaintBox32.h"

namespace {

// Tests the pixel's centre, hence the 0.5. In a 4 x 4 rectangle at the origin, pixel (0,0) gives
// 0.75² + 0.75² = 1.125 and is outside; (1,0) gives 0.625 and is inside. Width and height must be
// above 0, as both radii are divisors.
bool InsideEllipse(int px, int py, const QRect& r) {
  const double rx = r.width() / 2.0, ry = r.height() / 2.0;
  const double dx = (px + 0.5 - (r.left() + rx)) / rx, dy = (py + 0.5 - (r.top() + ry)) / ry;
  return dx * dx + dy * dy <= 1.0;
}

// The ellipse inscribed in the rectangle: a one-pixel outline in the pen colour around the brush colour.
void FillEllipse(TBitmap32& target, const QRect& r, TColor32 pen, TColor32 brush) {
  // Draw32 can arrive at cells of no size, which would make InsideEllipse divide by zero.
  if (r.width() <= 0 || r.height() <= 0) return;
  for (int x = r.left(); x <= r.right(); ++x) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      if (!InsideEllipse(x, y, r)) continue;
      // A pixel belongs to the outline when one of its four neighbours leaves the rectangle or the
      // ellipse.
      const bool edge = !r.contains(x - 1, y) || !r.contains(x + 1, y) || !r.contains(x, y - 1) ||
                        !r.contains(x, y + 1) || !InsideEllipse(x - 1, y, r) || !InsideEllipse(x + 1, y, r) ||
                        !InsideEllipse(x, y - 1, r) || !InsideEllipse(x, y + 1, r);
      target.SetPixel(x, y, edge ? pen : brush);
    }
  }
}

}  // namespace

TJbGraphTool::TJbGraphTool(int32_t w, int32_t h) : fWidth(w), fHeight(h) {}

void TJbGraphTool::ResizeGrid(int32_t w, int32_t h) {
  fWidth = w;
  fHeight = h;
  // Runs backwards because DeleteItem closes the gap: going forwards, the item after a deleted one
  // would be skipped.
  for (int i = fCount - 1; i >= 0; --i) {
    const TJbGraphPos p = fList[static_cast<std::size_t>(i)]->Position;
    if (p.X >= w || p.Y >= h) DeleteItem(i);
  }
}

// UIDs kept from before a Clear may match new items afterwards, so holders must forget them.
void TJbGraphTool::Clear() {
  DeleteAll();
  fUID = 0;
}

void TJbGraphTool::DeleteAll() {
  fList.clear();
  fCount = 0;
}

// The item must not be null. Its position is not checked here; the other overload does that before
// calling.
int32_t TJbGraphTool::AddItem(std::unique_ptr<TJbGraphItem> item) {
  item->UID = fUID;
  fList.push_back(std::move(item));
  fCount = static_cast<int32_t>(fList.size());
  return fUID++;
}

int32_t TJbGraphTool::AddItem(TJbGraphType style, uint32_t pencolor, uint32_t brushcolor, int32_t posx, int32_t posy,
                              const std::string& bitID) {
  // Refused before an item is made, so no UID is used up.
  if (posx >= fWidth || posy >= fHeight) return -1;
  auto item = std::make_unique<TJbGraphItem>();
  item->Style = style;
  item->PenColor = pencolor;
  item->BrushColor = brushcolor;
  item->Position = {posx, posy};
  item->DefBit = bitID;
  return AddItem(std::move(item));
}

// The pointer stays good while other items come and go, because the list holds owning pointers
// rather than the items; it dies with its own item.
PJbGraphItem TJbGraphTool::RetrieveItem(int32_t UID) const {
  for (const auto& item : fList)
    if (item->UID == UID) return item.get();
  return nullptr;
}

void TJbGraphTool::RemoveItems(const TJbIDList& IDlist) {
  std::erase_if(fList, [&IDlist](const std::unique_ptr<TJbGraphItem>& item) {
    return std::find(IDlist.begin(), IDlist.end(), item->UID) != IDlist.end();
  });
  fCount = static_cast<int32_t>(fList.size());
}

void TJbGraphTool::DeleteItem(int index) {
  if (index < 0 || index >= fCount) return;
  fList.erase(fList.begin() + index);
  fCount = static_cast<int32_t>(fList.size());
}

TJbGraphPos TJbGraphTool::GetGridPosition(const TPaintBox32& paint, int x, int y) const {
  // Avoids a division by zero. Multiplying before dividing keeps precision, and 64 bits keep the
  // product from overflowing: x 320 on a 640-pixel control with 100 columns gives 32000 / 640 =
  // 50.
  if (paint.width() <= 0 || paint.height() <= 0) return {-1, -1};
  return {static_cast<int32_t>(Div(static_cast<int64_t>(x) * fWidth, paint.width())),
          static_cast<int32_t>(Div(static_cast<int64_t>(y) * fHeight, paint.height()))};
}

void TJbGraphTool::Draw32(TPaintBox32& paint) const {
  // Must come before the buffer is measured, so that the cell sizes fit the control's present
  // size.
  paint.SyncBuffer();
  TBitmap32& buffer = paint.Buffer;
  if (fWidth > 0 && fHeight > 0 && !buffer.Empty()) {
    // Cells one pixel narrower than the share: the grid fills slightly less than the buffer.
    const int cw = static_cast<int>(Round(static_cast<double>(buffer.Width()) / fWidth)) - 1;
    // 480 pixels over 100 rows round to 5, less 1 makes 4. At one pixel per row the result is 0.
    const int ch = static_cast<int>(Round(static_cast<double>(buffer.Height()) / fHeight)) - 1;
    for (const auto& item : fList) {
      const QRect cell(item->Position.X * cw, item->Position.Y * ch, cw, ch);
      switch (item->Style) {
        case JbRect:
          // The pen fills the whole cell and the brush then covers all but a one-pixel border; a 5
          // x 4 cell keeps a 3 x 2 inside.
          buffer.ClearRect(cell, item->PenColor);
          buffer.ClearRect(cell.adjusted(1, 1, -1, -1), item->BrushColor);
          break;
        case JbEllipse:
          FillEllipse(buffer, cell, Color32(item->PenColor), Color32(item->BrushColor));
          break;
        case JbSprite:
          // A name absent from the cache draws nothing.
          if (const TBitmap32* picture = GetCachedBitmap(item->DefBit)) picture->StretchTo(buffer, cell);
          break;
      }
    }
  }
  paint.Changed();
}

// The entry joins the cache only after loading succeeds, so a failure leaves existing indexes
// alone. A success may move the entries, so pointers from GetCachedBitmap should not be kept
// across it.
int32_t TJbGraphTool::LoadToCache(const std::filesystem::path& FileName, std::string* error) {
  std::error_code code;
  if (!std::filesystem::is_regular_file(FileName, code)) return -1;
  TJbBitCacheEntry entry{TBitmap32(64, 64), FileName.filename().string()};
  std::string why;
  if (!entry.Bit.LoadFromFile(FileName, why)) {
    if (error) *error = why;
    return -1;
  }
  BitmapCache.push_back(std::move(entry));
  return static_cast<int32_t>(BitmapCache.size()) - 1;
}

const TBitmap32* TJbGraphTool::GetCachedBitmap(const std::string& Name) const {
  for (const TJbBitCacheEntry& entry : BitmapCache)
    if (entry.Name == Name) return &entry.Bit;
  return nullptr;
}
