#pragma once
// A drawing surface over a QImage (or any paint device, e.g. a printer page) that
// keeps its pen colour, font name, size, bold and italic between uses, so that text
// drawn later takes the attributes set before it: the main window sets the labels' font
// and the pen colour on its picture's surface, and the graduation labels and dots drawn
// afterwards take them. (The saved picture and the printed page write their
// information line with a painter and a font of their own, not through this surface.)
// One painter stays open until Flush() or destruction.
// No antialiasing; lines are 1-pixel cosmetic pens. Rectangles and ovals of width w
// and height h cover exactly the pixels x .. x+w-1 and y .. y+h-1 (outlines included);
// a line covers both of its end points.
// Text sizes are points as the program's layouts know them: on pictures and widgets
// a point is a pixel; on printers and other devices the size follows their resolution
// (TextSize * dpi / 72 pixels). The font name "System" is the application's font.
#include <QColor>
#include <QFont>
#include <QString>
#include <memory>

class QImage;
class QPaintDevice;
class QPainter;

namespace platform {

class Graphics {
 public:
  explicit Graphics(QPaintDevice* device);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  QPaintDevice* Device() const { return device_; }
  int Width() const;
  int Height() const;

  // State kept between uses.
  QColor ForeColor = Qt::black;
  QString TextFont = QStringLiteral("System");
  int TextSize = 12;        // points; 0 means the default size
  bool Bold = false;
  bool Italic = false;

  void DrawLine(int x1, int y1, int x2, int y2);
  void DrawRect(int x, int y, int width, int height);     // outline
  void FillRect(int x, int y, int width, int height);
  void DrawOval(int x, int y, int width, int height);
  void FillOval(int x, int y, int width, int height);
  void DrawString(const QString& text, int x, int baselineY);
  // Text rotated by `angle` radians (counter-clockwise positive, as on screen with y up),
  // anchored at (x, y) on its baseline.
  void DrawRotatedString(const QString& text, double x, double y, double angle);
  void DrawPicture(const QImage& picture, int x, int y);   // whole, at its own size
  void DrawPicture(const QImage& picture, int x, int y, int width, int height);
  void DrawPicture(const QImage& picture, int x, int y, int width, int height,
                   int srcX, int srcY, int srcWidth, int srcHeight);
  void SetPixel(int x, int y, QColor c);

  int StringWidth(const QString& text);
  int TextHeight();     // line height of the current font
  int TextAscent();

  QFont CurrentFont() const;
  void Flush();         // ends the painter; the next drawing opens a new one

 private:
  QPainter* Painter();          // null when the device cannot be painted on
  void ApplyPen(const QColor& c);
  void ApplyFont();
  QPaintDevice* device_;
  std::unique_ptr<QPainter> painter_;
  QColor appliedPen_;
  QFont appliedFont_;
  bool fontApplied_ = false;
};

}  // namespace platform
