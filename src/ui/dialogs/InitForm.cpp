/*
 * Builds a frameless black window with a painted banner on top, a log that takes the spare height
 * and a gauge below. The window fills neither log nor gauge itself; both are public members for
 * other code to write to. A click on the window or the log only hides it, so the contents survive
 * until it is shown again.
 */
#include "ui/dialogs/InitForm.h"

#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The banner: drawn once, then stretched to the window's width without smoothing.
class TBanner : public QWidget {
 public:
  // The picture is painted here once, and paintEvent only copies it, so repaints stay cheap while
  // a world is loading.
  explicit TBanner(QWidget* parent) : QWidget(parent), fPicture(600, 73, QImage::Format_RGB32) {
    setObjectName("Image1");
    setFixedHeight(73);
    QPainter p(&fPicture);
    QLinearGradient sky(0, 0, 0, 73);
    sky.setColorAt(0, QColor(40, 10, 10));
    sky.setColorAt(1, QColor(0, 0, 0));
    p.fillRect(fPicture.rect(), sky);
    // A skyline of blocks along the bottom.
    const int heights[] = {30, 46, 22, 58, 38, 50, 26, 42, 34, 54, 28, 44};
    // Each block is 21 wide in a step of 25, leaving gaps of 4; the last starts at 23 * 25 = 575
    // and ends inside the 600 pixels. The 12 heights are used twice.
    for (int i = 0; i < 24; ++i) p.fillRect(i * 25, 73 - heights[i % 12], 21, heights[i % 12], QColor(24, 24, 28));
    QFont font("Tahoma");
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(230, 220, 200));
    p.drawText(fPicture.rect().adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "Vantrel");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(rect(), fPicture);
  }
  void mousePressEvent(QMouseEvent* event) override { event->ignore(); }  // the window's click closes it

 private:
  QImage fPicture;
};

}  // namespace

TInitForm::TInitForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setWindowTitle("InitForm");
  resize(600, 310);
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);  // inside the white frame
  layout->setSpacing(0);
  Image1 = new TBanner(this);
  game_log = new TRichLog(this);
  game_log->setObjectName("game_log");
  game_log->DefaultColour = 0xFFFFFF;
  game_log->setStyleSheet("QTextEdit { background: black; color: white; border: none; }");
  Gauge1 = new TGaugeBar(this);
  Gauge1->setObjectName("Gauge1");
  Gauge1->setFixedHeight(22);
  layout->addWidget(Image1);
  layout->addWidget(game_log, 1);
  layout->addWidget(Gauge1);
  connect(game_log, &TRichLog::Clicked, this, &QWidget::hide);
}

void TInitForm::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter p(this);
  p.setPen(Qt::white);
  // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so without the
  // -1 the right and bottom edges would fall outside the window.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TInitForm::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  hide();
}
