// Drawing on a picture, checked pixel by pixel.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "platform/Graphics.h"

using platform::Graphics;

namespace {

// Scan treats pixels of exactly this value as unpainted.
const QRgb kWhite = qRgb(255, 255, 255);

// RGB32 has no alpha, so pixel() values compare exactly against qRgb colours.
QImage Blank(int w = 20, int h = 20) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kWhite);
  return img;
}

struct Painted {
  int count = 0;
  QRect box;  // bounding box of the pixels that are not white
  // Becomes false when any non-white pixel differs from the fore colour, which catches blended
  // antialiased edges.
  bool onlyTwoColours = true;
};

Painted Scan(const QImage& img, QRgb fore) {
  Painted p;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      if (c == kWhite) continue;
      ++p.count;
      // Starting from a null rect, the union grows to the tight box of painted pixels; it stays
      // null when nothing is painted.
      p.box |= QRect(x, y, 1, 1);
      if (c != fore) p.onlyTwoColours = false;
    }
  }
  return p;
}

const QRgb kRed = qRgb(255, 0, 0);

// A blank picture after `draw` ran on it in red, the drawing flushed.
template <typename Draw>
QImage DrawnInRed(Draw draw) {
  QImage img = Blank();
  {
    // The inner scope ends the Graphics before the image is returned, so its drawing is already in
    // img.
    Graphics g(&img);
    g.ForeColor = QColor(kRed);
    draw(g);
  }
  return img;
}

TEST(Graphics, FilledRectCoversExactlyItsSize) {
  const QImage img = DrawnInRed([&](Graphics& g) { g.FillRect(2, 3, 4, 5); });
  const Painted p = Scan(img, kRed);
  // 4×5 gives 20 pixels, with no extra row or column.
  EXPECT_EQ(p.count, 20);
  EXPECT_EQ(p.box, QRect(2, 3, 4, 5));
  EXPECT_TRUE(p.onlyTwoColours);
}

TEST(Graphics, RectOutlineCoversItsBorderOnly) {
  const QImage img = DrawnInRed([&](Graphics& g) { g.DrawRect(2, 3, 6, 5); });
  const Painted p = Scan(img, kRed);
  EXPECT_EQ(p.box, QRect(2, 3, 6, 5));
  // Border of 6×5: two rows of 6 plus two side columns of 5 − 2 = 3, giving 18.
  EXPECT_EQ(p.count, 2 * 6 + 2 * 3);
  EXPECT_TRUE(p.onlyTwoColours);
  EXPECT_EQ(img.pixel(4, 5), kWhite);
}

TEST(Graphics, LinesCoverBothEndsWithoutAntialiasing) {
  // Both endpoints are drawn and direction does not matter. (1,1)–(8,1) covers 8 pixels,
  // (0,0)–(5,5) covers 6, and a zero-length line covers one.
  const struct { QLine line; int count; QRect box; } cases[] = {
      {QLine(1, 1, 8, 1), 8, QRect(1, 1, 8, 1)},
      {QLine(8, 1, 1, 1), 8, QRect(1, 1, 8, 1)},
      {QLine(3, 2, 3, 12), 11, QRect(3, 2, 1, 11)},
      {QLine(0, 0, 5, 5), 6, QRect(0, 0, 6, 6)},
      {QLine(4, 4, 4, 4), 1, QRect(4, 4, 1, 1)},
  };
  for (const auto& c : cases) {
    const QImage img = DrawnInRed([&](Graphics& g) {
      g.DrawLine(c.line.x1(), c.line.y1(), c.line.x2(), c.line.y2());
    });
    const Painted p = Scan(img, kRed);
    EXPECT_EQ(p.count, c.count) << c.line.x1() << ',' << c.line.y1() << " - " << c.line.x2() << ',' << c.line.y2();
    EXPECT_EQ(p.box, c.box);
    EXPECT_TRUE(p.onlyTwoColours);
  }
}

TEST(Graphics, FilledOvalsStayInTheirRectangleAndSmallDotsShow) {
  // A count of −1 skips the pixel count. Ovals of 1, 2 and 3 pixels must fill their whole square.
  const struct { QRect r; int count; } cases[] = {
      {QRect(5, 5, 1, 1), 1}, {QRect(5, 5, 2, 2), 4}, {QRect(5, 5, 3, 3), 9},
      {QRect(4, 4, 5, 5), -1}, {QRect(1, 2, 10, 6), -1}, {QRect(0, 0, 17, 17), -1}};
  for (const auto& c : cases) {
    const QImage img = DrawnInRed([&](Graphics& g) {
      g.FillOval(c.r.x(), c.r.y(), c.r.width(), c.r.height());
    });
    const Painted p = Scan(img, kRed);
    EXPECT_EQ(p.box, c.r) << c.r.width() << 'x' << c.r.height();
    EXPECT_TRUE(p.onlyTwoColours);
    if (c.count >= 0) {
      EXPECT_EQ(p.count, c.count);
    }
    if (c.r.width() >= 5) {
      // QRect's bottomRight is inclusive: for (4,4,5,5) it is (8,8), and center is (6,6).
      EXPECT_EQ(img.pixel(c.r.topLeft()), kWhite) << "corners stay out";
      EXPECT_EQ(img.pixel(c.r.bottomRight()), kWhite);
      EXPECT_EQ(img.pixel(c.r.center()), kRed);
      // Symmetric about both axes.
      for (int y = c.r.top(); y <= c.r.bottom(); ++y)
        for (int x = c.r.left(); x <= c.r.right(); ++x) {
          // Mirrors across the rectangle: for columns 4..8, x = 5 maps to 4 + 8 − 5 = 7.
          const int mx = c.r.left() + c.r.right() - x, my = c.r.top() + c.r.bottom() - y;
          ASSERT_EQ(img.pixel(x, y), img.pixel(mx, y));
          ASSERT_EQ(img.pixel(x, y), img.pixel(x, my));
        }
    }
  }
}

TEST(Graphics, OvalOutlineStaysInItsRectangle) {
  const QImage img = DrawnInRed([&](Graphics& g) { g.DrawOval(2, 2, 12, 10); });
  const Painted p = Scan(img, kRed);
  EXPECT_EQ(p.box, QRect(2, 2, 12, 10));
  EXPECT_TRUE(p.onlyTwoColours);
  // (8,7) lies inside the 12×10 oval, away from its outline.
  EXPECT_EQ(img.pixel(8, 7), kWhite);
}

TEST(Graphics, EmptySizesDrawNothing) {
  // Zero or negative sizes, an empty string and a null image must paint nothing.
  const QImage img = DrawnInRed([&](Graphics& g) {
    g.FillRect(3, 3, 0, 5);
    g.FillRect(3, 3, -2, 5);
    g.DrawRect(3, 3, 5, 0);
    g.FillOval(3, 3, 0, 0);
    g.DrawOval(3, 3, -1, 4);
    g.DrawString(QString(), 3, 10);
    g.DrawPicture(QImage(), 0, 0, 5, 5);
  });
  EXPECT_EQ(Scan(img, kRed).count, 0);
}

TEST(Graphics, KeepsItsColourAndFontAcrossFlushes) {
  QImage img = Blank();
  Graphics g(&img);
  g.ForeColor = QColor(kRed);
  g.TextFont = QStringLiteral("Arial");
  g.TextSize = 18;
  g.Bold = true;
  g.Italic = true;
  g.FillRect(0, 0, 2, 2);
  // The colour and font settings must survive each Flush.
  g.Flush();
  g.FillRect(4, 4, 2, 2);
  g.SetPixel(10, 10, QColor(0, 0, 255));
  g.FillRect(12, 12, 1, 1);  // SetPixel leaves the pen colour alone
  g.Flush();
  EXPECT_EQ(img.pixel(5, 5), kRed);
  EXPECT_EQ(img.pixel(10, 10), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(12, 12), kRed);
  const QFont f = g.CurrentFont();
  // On an image, TextSize is applied as a pixel size.
  EXPECT_EQ(f.pixelSize(), 18) << "a point is a pixel on a picture";
  EXPECT_TRUE(f.bold());
  EXPECT_TRUE(f.italic());
  EXPECT_TRUE(f.families().contains(QStringLiteral("Arial")));
}

TEST(Graphics, SystemFontAndMetrics) {
  QImage img = Blank(200, 60);
  Graphics g(&img);
  EXPECT_EQ(g.CurrentFont().family(), QGuiApplication::font().family());
  g.TextSize = 0;
  // A TextSize of 0 falls back to the application font's size.
  EXPECT_EQ(g.CurrentFont().pointSizeF(), QGuiApplication::font().pointSizeF());
  g.TextSize = 12;
  const int w1 = g.StringWidth(QStringLiteral("M"));
  const int w4 = g.StringWidth(QStringLiteral("MMMM"));
  EXPECT_GT(w1, 0);
  // Allows up to 4 pixels of slack below four times the single width, for rounding and kerning.
  EXPECT_GE(w4, 4 * w1 - 4);
  EXPECT_EQ(g.StringWidth(QString()), 0);
  EXPECT_GT(g.TextHeight(), g.TextAscent());
  g.TextSize = 24;
  EXPECT_GT(g.StringWidth(QStringLiteral("MMMM")), w4);
  EXPECT_EQ(g.Width(), 200);
  EXPECT_EQ(g.Height(), 60);
}

TEST(Graphics, TextSitsOnItsBaseline) {
  QImage img = Blank(200, 60);
  Graphics g(&img);
  g.ForeColor = QColor(kRed);
  g.TextSize = 20;
  const int width = g.StringWidth(QStringLiteral("Hxg"));
  const int ascent = g.TextAscent();
  const int descent = g.TextHeight() - ascent;
  g.DrawString(QStringLiteral("Hxg"), 10, 40);
  g.Flush();
  const Painted p = Scan(img, kRed);
  ASSERT_GT(p.count, 0);
  // Two pixels of horizontal slack for glyph side bearings.
  EXPECT_GE(p.box.left(), 10 - 2);
  EXPECT_LE(p.box.right(), 10 + width + 2);
  // Ink must stay within ascent above and descent below the baseline at y = 40.
  EXPECT_GE(p.box.top(), 40 - ascent);
  EXPECT_LE(p.box.bottom(), 40 + descent);
  EXPECT_LT(p.box.top(), 40 - ascent / 2) << "the H rises well above the baseline";
  EXPECT_GT(p.box.bottom(), 40) << "the g descends below it";
}

TEST(Graphics, RotatedTextRunsUpwards) {
  QImage img = Blank(80, 200);
  Graphics g(&img);
  g.ForeColor = QColor(kRed);
  g.TextSize = 16;
  const int width = g.StringWidth(QStringLiteral("HHHH"));
  const int ascent = g.TextAscent();
  // π/2 radians turns the text to run upwards from (40,150): the ink ends near y = 150 and reaches
  // about one string width above it.
  g.DrawRotatedString(QStringLiteral("HHHH"), 40.0, 150.0, 3.14159265 / 2.0);
  g.Flush();
  const Painted p = Scan(img, kRed);
  ASSERT_GT(p.count, 0);
  EXPECT_LE(p.box.bottom(), 151);
  EXPECT_GE(p.box.top(), 150 - width - 2);
  EXPECT_LT(p.box.top(), 150 - width / 2);
  // Glyphs fill the strip from about one ascent left of x = 40 up to x = 41.
  EXPECT_LE(p.box.right(), 41) << "letters stand on the right of their rotated baseline";
  EXPECT_GE(p.box.left(), 40 - ascent - 1);
}

TEST(Graphics, PicturesAreCopiedAndScaledWithoutSmoothing) {
  QImage pic(2, 2, QImage::Format_RGB32);
  pic.setPixel(0, 0, qRgb(255, 0, 0));
  pic.setPixel(1, 0, qRgb(0, 255, 0));
  pic.setPixel(0, 1, qRgb(0, 0, 255));
  pic.setPixel(1, 1, qRgb(0, 0, 0));
  QImage img = Blank();
  {
    Graphics g(&img);
    // At natural size, (1,1)–(2,2) copy the 2×2 picture and (3,3) stays white.
    g.DrawPicture(pic, 1, 1);
    // Scaled to 4×4, each source pixel becomes a 2×2 block, so pixel (x,y) equals source (x/2,y/2)
    // with no blended colours.
    g.DrawPicture(pic, 10, 10, 4, 4);
    g.DrawPicture(pic, 5, 15, 3, 3, 1, 0, 1, 1);  // its green pixel, enlarged
  }
  EXPECT_EQ(img.pixel(1, 1), pic.pixel(0, 0));
  EXPECT_EQ(img.pixel(2, 2), pic.pixel(1, 1));
  EXPECT_EQ(img.pixel(3, 3), kWhite);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(img.pixel(10 + x, 10 + y), pic.pixel(x / 2, y / 2)) << x << ',' << y;
  EXPECT_EQ(img.pixel(14, 10), kWhite);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(img.pixel(5 + x, 15 + y), qRgb(0, 255, 0));
}

TEST(Graphics, PrinterTextFollowsItsResolution) {
  QTemporaryDir dir;
  QPdfWriter pdf(dir.path() + QStringLiteral("/page.pdf"));
  pdf.setResolution(288);
  Graphics g(&pdf);
  g.TextSize = 12;
  // At 288 dpi, 12 points is 12 × 288 / 72 = 48 pixels.
  EXPECT_EQ(g.CurrentFont().pixelSize(), 48);
  // Drawing and flushing on the PDF device only have to run.
  g.DrawString(QStringLiteral("info"), 100, 100);
  g.Flush();
}

TEST(Graphics, NoDeviceDrawsNothingAndDoesNotCrash) {
  // With no device, drawing does nothing and Width is 0, yet StringWidth still returns a positive
  // width.
  Graphics g(nullptr);
  g.FillRect(0, 0, 3, 3);
  g.DrawString(QStringLiteral("x"), 0, 10);
  EXPECT_EQ(g.Width(), 0);
  EXPECT_GT(g.StringWidth(QStringLiteral("x")), 0);
}

}  // namespace
