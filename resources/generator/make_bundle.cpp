// Draws the bundle's pictures and writes its click sound into the folder given on the
// command line (resources/bundle). Run once by hand; the results are kept in the tree:
//   cmake --build <build> --target tarvelo_make_bundle
//   QT_QPA_PLATFORM=offscreen <build>/bin/tarvelo_make_bundle resources/bundle
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Format_RGB32 has no alpha channel, so the fill is opaque. JPG and BMP keep no transparency
// either.
QImage Canvas(int w, int h, QColor bg = Qt::white) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(bg);
  return img;
}

// The format follows the suffix: ".bmp" is saved as BMP, any other name as JPG at quality 95. Each
// file reports its own line, and the result lets main combine every save into one exit code.
bool Save(const QImage& img, const QDir& dir, const QString& name) {
  const QString path = dir.filePath(name);
  const bool ok = name.endsWith(".bmp") ? img.save(path, "BMP") : img.save(path, "JPG", 95);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
  return ok;
}

// The program's icon: a pendulum over a stroboscopic section in the phase plane.
QImage Icon128() {
  QImage img = Canvas(128, 128, QColor(250, 250, 245));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 3));
  p.drawRoundedRect(QRectF(3, 3, 122, 122), 16, 16);
  p.setPen(QPen(QColor(180, 180, 180), 1));
  p.drawLine(14, 64, 114, 64);
  p.drawLine(64, 14, 64, 114);
  // A sampled orbit: dots on a tilted ring, coloured by their hue.
  for (int i = 0; i < 90; ++i) {
    // The angle grows by 0.37 rad a dot, so the 90 dots cover about 33.3 rad, roughly 5.3 turns.
    // The radius swings between 21 and 39 in three lobes a turn, and y is squeezed by 0.8 to tilt
    // the ring. Each hue is i * 4, so the colours run from 0 to 356 degrees.
    const double a = i * 0.37;
    const double r = 30.0 + 9.0 * std::sin(3.0 * a);
    const double x = 64.0 + r * std::cos(a);
    const double y = 64.0 + 0.8 * r * std::sin(a);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv((i * 4) % 360, 255, 220));
    p.drawEllipse(QPointF(x, y), 2.2, 2.2);
  }
  // The pendulum.
  p.setPen(QPen(QColor(30, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
  const QPointF pivot(64, 20);
  // The bob hangs 38 px from the pivot at 0.5 rad from vertical: 64 + 38 * 0.479 gives x of about
  // 82.2, and 20 + 38 * 0.878 gives y of about 53.4.
  const QPointF bob(64 + 38 * std::sin(0.5), 20 + 38 * std::cos(0.5));
  p.drawLine(pivot, bob);
  p.setBrush(QColor(200, 30, 30));
  p.drawEllipse(bob, 9, 9);
  p.setBrush(QColor(30, 30, 30));
  p.drawEllipse(pivot, 3, 3);
  return img;
}

// The equation of motion, x'' = -sin(x) + epsilon sin(Omega t), with Greek letters.
QImage Equation() {
  QImage img = Canvas(560, 100);
  QPainter p(&img);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::Antialiasing);
  // When this family is not installed, Qt substitutes another font, so the glyphs can differ
  // between machines.
  QFont f(QStringLiteral("DejaVu Serif"));
  f.setPixelSize(40);
  f.setItalic(true);
  p.setFont(f);
  p.setPen(Qt::black);
  const QString text = QStringLiteral("x\u2033 = \u2212sin(x) + \u03B5 sin(\u03A9 t)");
  p.drawText(QRect(0, 0, img.width(), img.height()), Qt::AlignCenter, text);
  return img;
}

// A 32 x 32 tool picture on white.
QImage Tool(const std::function<void(QPainter&)>& draw) {
  QImage img = Canvas(32, 32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return img;
}

void Page(QPainter& p) {
  // The outline cuts the top-right corner from (20,3) to (26,9). The two lines drawn after it mark
  // the fold.
  QPainterPath page;
  page.moveTo(7, 3);
  page.lineTo(20, 3);
  page.lineTo(26, 9);
  page.lineTo(26, 29);
  page.lineTo(7, 29);
  page.closeSubpath();
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  p.setBrush(QColor(255, 255, 255));
  p.drawPath(page);
  p.drawLine(QPointF(20, 3), QPointF(20, 9));
  p.drawLine(QPointF(20, 9), QPointF(26, 9));
}

// The body colour is a parameter so the save and save-as pictures share one drawing and differ
// only in colour and the red lines added on top.
void Floppy(QPainter& p, QColor body) {
  p.setPen(QPen(QColor(30, 30, 30), 1.5));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
  p.setBrush(QColor(235, 235, 235));
  p.drawRect(QRectF(9, 4, 14, 9));
  p.setBrush(QColor(70, 70, 70));
  p.drawRect(QRectF(18, 5, 3, 6));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(8, 17, 16, 11));
}

QImage FlagFrance() {
  QImage img = Canvas(32, 32);
  QPainter p(&img);
  const QColor blue(0, 35, 149), white(255, 255, 255), red(237, 41, 57);
  // The bands are 11 + 10 + 11 = 32 px wide and fill rows 6 to 26, which leaves white above and
  // below.
  p.fillRect(QRect(0, 6, 11, 21), blue);
  p.fillRect(QRect(11, 6, 10, 21), white);
  p.fillRect(QRect(21, 6, 11, 21), red);
  p.setPen(QColor(120, 120, 120));
  p.drawRect(QRect(0, 6, 31, 20));
  return img;
}

QImage FlagUSA() {
  QImage img = Canvas(32, 32);
  QPainter p(&img);
  const QColor red(178, 34, 52), white(255, 255, 255), blue(60, 59, 110);
  const int top = 6, h = 21;
  for (int i = 0; i < 7; ++i) {   // thirteen stripes, squeezed to 21 pixels
    // Integer division places the thirteen boundaries: for i = 0, red spans 6 to 7 and white spans
    // 7 to 9. The last red stripe, i = 6, ends at 6 + 21 = 27. The six white stripes fall between
    // the seven red ones.
    const int y0 = top + (i * 2) * h / 13, y1 = top + (i * 2 + 1) * h / 13;
    p.fillRect(QRect(0, y0, 32, y1 - y0), red);
    if (i < 6) p.fillRect(QRect(0, y1, 32, top + (i * 2 + 2) * h / 13 - y1), white);
  }
  p.fillRect(QRect(0, top, 14, 11), blue);
  p.setPen(white);
  // The stars form 4 rows of 5 points, 3 px apart. Odd rows shift one pixel left, and rows 2 and 3
  // drop one more pixel, which puts the rows at y = 8, 10, 13 and 15.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) p.drawPoint(2 + c * 3 - (r % 2), top + 2 + r * 2 + (r > 1));
  p.setPen(QColor(120, 120, 120));
  p.drawRect(QRect(0, top, 31, h - 1));
  return img;
}

QImage ShutDown() {
  return Tool([](QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(190, 20, 20), 3.5, Qt::SolidLine, Qt::RoundCap));
    // Arc angles are in sixteenths of a degree. Starting at 120 degrees and spanning 300 leaves a
    // gap from 60 to 120 degrees at the top, where the vertical stroke passes.
    p.drawArc(QRectF(6, 7, 20, 20), 120 * 16, 300 * 16);
    p.drawLine(QPointF(16, 4), QPointF(16, 16));
  });
}

// A short click: a decaying 2.2 kHz tone with a sharp attack, 16-bit mono PCM.
bool WriteClick(const QString& path) {
  const int rate = 22050;
  // The 551250 / 1000 division gives n = 551 samples, so 1102 bytes of PCM.
  const int n = rate * 25 / 1000;   // 25 ms
  QByteArray pcm;
  pcm.resize(n * 2);
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    // The envelope falls to exp(-6.5), about 0.0015, by the last sample.
    const double env = std::exp(-t * 260.0);
    const double v = env * (0.8 * std::sin(2.0 * M_PI * 2200.0 * t) + 0.2 * std::sin(2.0 * M_PI * 5300.0 * t));
    // The two sines add up to a peak of at most 1.0, and times 20000 this stays inside the qint16
    // range.
    qToLittleEndian<qint16>(qint16(std::lround(v * 20000.0)), pcm.data() + 2 * i);
  }
  QByteArray wav;
  auto u32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
  auto u16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
  wav.append("RIFF");
  // The RIFF size is 36 plus the data: 4 bytes for "WAVE", 8 + 16 for the fmt chunk and 8 for the
  // data header.
  u32(36 + pcm.size());
  wav.append("WAVEfmt ");
  u32(16);
  u16(1);          // PCM
  u16(1);          // mono
  u32(rate);
  u32(rate * 2);   // bytes per second
  u16(2);          // block align
  u16(16);         // bits per sample
  wav.append("data");
  u32(pcm.size());
  wav.append(pcm);
  QFile f(path);
  const bool ok = f.open(QIODevice::WriteOnly) && f.write(wav) == wav.size();
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // The exit code is 2 for a missing argument and 1 when the folder cannot be made or any file
  // fails.
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <bundle folder>\n", argv[0]);
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.exists() && !QDir().mkpath(dir.path())) return 1;

  // Because of &=, a failed file does not stop the others from being written; a single failure
  // still makes the result 1.
  bool ok = true;
  ok &= Save(Icon128(), dir, "Icon128.jpg");
  ok &= Save(Equation(), dir, "DuffingEqu.jpg");
  ok &= Save(Tool([](QPainter& p) {
               Page(p);
               p.setPen(QPen(QColor(230, 170, 0), 2));
               p.drawLine(QPointF(9, 21), QPointF(15, 21));
               p.drawLine(QPointF(12, 18), QPointF(12, 24));
             }),
             dir, "FileNew32x32.jpg");
  ok &= Save(Tool([](QPainter& p) {
               p.setPen(QPen(QColor(120, 90, 20), 1.5));
               p.setBrush(QColor(240, 200, 90));
               p.drawRect(QRectF(3, 9, 24, 18));
               p.setBrush(QColor(250, 220, 120));
               QPolygonF flap({QPointF(6, 14), QPointF(30, 14), QPointF(26, 27), QPointF(3, 27)});
               p.drawPolygon(flap);
             }),
             dir, "FileOpen32x32.jpg");
  ok &= Save(Tool([](QPainter& p) { Floppy(p, QColor(40, 90, 180)); }), dir, "IconeSave.bmp");
  ok &= Save(Tool([](QPainter& p) {
               Floppy(p, QColor(40, 140, 90));
               p.setPen(QPen(QColor(200, 30, 30), 2));
               p.drawLine(QPointF(11, 20), QPointF(21, 20));
               p.drawLine(QPointF(11, 24), QPointF(18, 24));
             }),
             dir, "IconeSaveAs.bmp");
  ok &= Save(FlagFrance(), dir, "FlagFrance32x32.jpg");
  ok &= Save(FlagUSA(), dir, "FlagUSA32x32.jpg");
  ok &= Save(ShutDown(), dir, "Icon ShutDown32x32.jpg");
  ok &= WriteClick(dir.filePath("click.wav"));
  return ok ? 0 : 1;
}
