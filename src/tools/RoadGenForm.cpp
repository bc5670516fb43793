// The street graph tester.
#include "tools/RoadGenForm.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "citygen/RoadNet.h"
#include "platform/Image32.h"

namespace {

// Draws a newly generated street network each time the button is clicked. The constructor only
// builds the button and the picture control. A click makes a network that lives just for that
// call, paints a red grid and white streets into a separate bitmap, and hands the bitmap to the
// control at the end, so nothing of the network is kept between clicks.
constexpr TColor32 kGridColour = 0xFFFF0000;
constexpr TColor32 kRoadColour = 0xFFFFFFFF;

// Lines leave out their end pixel; pixels outside the bitmap are dropped.
void VerticalLine(TBitmap32& bitmap, int x, int y1, int y2, TColor32 colour) {
  for (int y = y1; y < y2; ++y) bitmap.SetPixel(x, y, colour);
}

void HorizontalLine(TBitmap32& bitmap, int x1, int x2, int y, TColor32 colour) {
  for (int x = x1; x < x2; ++x) bitmap.SetPixel(x, y, colour);
}

}  // namespace

TRoadGenForm::TRoadGenForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle("Road Generator");
  auto* layout = new QVBoxLayout(this);
  Button1 = new QPushButton("Generate", this);
  Button1->setObjectName("Button1");
  layout->addWidget(Button1);
  out_game = new TImage32(this);
  out_game->setObjectName("out_game");
  out_game->Background = clBlack32;
  out_game->ScaleMode = smOptimal;
  out_game->setCursor(Qt::CrossCursor);
  out_game->setMinimumSize(kPictureSize, kPictureSize);
  layout->addWidget(out_game, 1);
  connect(Button1, &QPushButton::clicked, this, &TRoadGenForm::Button1Click);
}

void TRoadGenForm::Button1Click() {
  TzRoadClass road(kSectors, kSectors);
  // A network whose repairs did not settle is drawn as it stands: showing it is the point of the tester.
  (void)road.GenerateNetwork();

  TBitmap32 picture(kPictureSize, kPictureSize);
  // Both cell sides come from the control's width.
  const int cw = out_game->width() / kSectors;
  // At a control width of 500 a cell is 500 / 12 = 41 pixels, so the grid ends at 492 and the rest
  // of the division stays outside it.
  const int ch = out_game->width() / kSectors;
  // The loop includes kSectors itself: 12 sectors need 13 lines to close the last one.
  for (int i = 0; i <= kSectors; ++i) VerticalLine(picture, i * cw, 0, kSectors * ch, kGridColour);
  for (int j = 0; j <= kSectors; ++j) HorizontalLine(picture, 0, kSectors * cw, j * ch, kGridColour);
  for (int x = 0; x < kSectors; ++x) {
    for (int y = 0; y < kSectors; ++y) {
      const TExitList& exits = road.Grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].exits;
      const int x0 = x * cw, y0 = y * ch, cx = x0 + cw / 2, cy = y0 + ch / 2;
      // Three passes one pixel apart make a street three pixels wide. Arms meet in the cell's
      // centre: with 41-pixel cells the first centre is 20, so the north arm covers rows 0 to 19
      // and the south arm rows 20 to 40.
      for (int d = -1; d <= 1; ++d) {
        if (exits[exNorth]) VerticalLine(picture, cx + d, y0, cy, kRoadColour);
        if (exits[exSouth]) VerticalLine(picture, cx + d, cy, y0 + ch, kRoadColour);
        if (exits[exWest]) HorizontalLine(picture, x0, cx, cy + d, kRoadColour);
        if (exits[exEast]) HorizontalLine(picture, cx, x0 + cw, cy + d, kRoadColour);
      }
    }
  }
  // The bitmap is moved, so `picture` must not be read after this line.
  out_game->Bitmap = std::move(picture);
  out_game->Changed();
}
