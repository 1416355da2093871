// Saving the picture: the information line above the saved plot, the proposed name, the
// JPEG written and the name remembered, and the failures.
#include <QDir>
#include <cerrno>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QTest>
#include <QImageReader>
#include <QLabel>

#include "app/AppSvcPage.h"
#include "line_break_cases.h"
#include "line_breaks.h"
#include "phasespace/MW.h"
#include "services_fixture.h"
#include "texts/SabirTarvelo.h"

namespace {

// True when the rows from y0 to y1 (excluded) hold a dark pixel.
bool InkIn(const QImage& img, int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) return true;
  return false;
}

class SavePicture : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    app->CurrentPictureFileName = SabirBasic::StrUntitled;
    mw = MW::Get();
    mw->NewPicture(900, 600);
    mw->CurGraphics->ForeColor = QColor(0, 0, 0);
    mw->STError->setText(QStringLiteral("Omega = +01.01000"));
    platform::hooks().saveFile = [this](const QString& title, const QString& prompt,
                                        const QString& proposed) {
      asked.push_back({title, prompt, proposed});
      return answer;
    };
  }
  struct Ask {
    QString title, prompt, proposed;
  };
  std::vector<Ask> asked;
  QString answer;
  MW* mw = nullptr;
};

TEST(CaptionedPicture, TheLineStandsWholeAboveThePlot) {
  // A plot with graduation-like ink right at its top-left corner, where a line drawn
  // over the picture would land.
  QImage plot(900, 600, QImage::Format_RGB32);
  plot.fill(Qt::white);
  for (int y = 20; y < 40; ++y)
    for (int x = 50; x < 110; ++x) plot.setPixel(x, y, qRgb(0, 0, 0));
  struct Case {
    QString line;
    int lines;   // at least this many rows of text
  } cases[] = {
      {QString(), 0},
      {QStringLiteral("f = +1.01000, epsilon = +.10000"), 1},
      {QStringLiteral("f = +1.01000, epsilon = +.10000, Tmax = +2000 périodes, pas = "
                      "6.22098e-2, +1.234567890 < x(t=0) < +1.234567891, -.20 < dx/dt(t=0) < "
                      "+.20 ").repeated(3),
       3},
  };
  for (const Case& c : cases) {
    const QImage out = AppSvc::CaptionedPicture(plot, c.line);
    SCOPED_TRACE(c.line.toStdString());
    ASSERT_EQ(out.width(), plot.width());
    const int band = out.height() - plot.height();
    if (c.line.isEmpty()) {
      EXPECT_EQ(out, plot);
      continue;
    }
    EXPECT_GE(band, c.lines * 14);
    // The plot below the band is the plot itself, untouched.
    EXPECT_EQ(out.copy(0, band, plot.width(), plot.height()), plot.convertToFormat(out.format()));
    EXPECT_TRUE(InkIn(out, 0, band));
    // The wrapped line keeps clear of the right edge (nothing cut).
    for (int y = 0; y < band; ++y) EXPECT_GT(qGray(out.pixel(out.width() - 3, y)), 200) << y;
  }
}

// The rightmost column inked in the rows `y0` .. `y1` (excluded), -1 when none.
int RightmostInk(const QImage& img, int y0, int y1) {
  int right = -1;
  for (int y = y0; y < y1; ++y)
    for (int x = img.width() - 1; x > right; --x)
      if (qGray(img.pixel(x, y)) < 160) right = x;
  return right;
}

TEST(CaptionedPicture, TheBandBreaksTheLineBetweenWordsOnly) {
  const QFont font = AppSvc::PictureCaptionFont();
  const int margin = AppSvc::kPictureCaptionMargin;
  QImage device(16, 16, QImage::Format_RGB32);
  const QFontMetricsF metrics(font, &device);
  const QFontMetrics rows(font, &device);
  // The canvas widths of the window at its design size and on 1024- and 1280-pixel
  // screens, then every narrower picture down to a band 150 pixels wide; for the lines
  // that between them hold every way the runs' lines can be broken.
  const int widest = 1280 - 140;
  const std::vector<InformationLine> cases = LinesWithEveryBreakPlace(AllInformationLines());
  for (const InformationLine& info : cases) {
    SCOPED_TRACE(std::string(info.run) + ": " + info.text.toStdString());
    for (int width = widest; width >= 150 + 2 * margin; --width) {
      const QStringList lines = AppSvc::CaptionLines(info.text, font, &device, width - 2 * margin);
      ASSERT_TRUE(BrokenAtBlanksOnly(info.text, lines)) << width;
      ASSERT_TRUE(EachLineFits(lines, metrics, width - 2 * margin)) << width;
    }
    // The saved picture shows those lines: the band holds as many, and each ends where
    // its last word does, within the band.
    for (int width : {913, 1024 - 140, 1280 - 140, 500, 300, 166}) {
      QImage plot(width, 200, QImage::Format_RGB32);
      plot.fill(Qt::white);
      const QImage out = AppSvc::CaptionedPicture(plot, info.text);
      const QStringList lines = AppSvc::CaptionLines(info.text, font, &plot, width - 2 * margin);
      const int band = out.height() - plot.height();
      EXPECT_EQ(band, 2 * margin + AppSvc::CaptionHeight(info.text, font, &plot, width - 2 * margin));
      for (int k = 0; k < lines.size(); ++k) {
        // The line's rows from its baseline up to the height of an "x": no other line's
        // ascenders or descenders reach them, and the line's last glyph has ink there,
        // be it only the lower dot of a colon.
        const int top = margin + (k == 0 ? 0
                                         : rows.boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignLeft,
                                                             lines.mid(0, k).join(u'\n'))
                                               .height());
        const int baseline = top + rows.ascent();
        const int right = RightmostInk(out, baseline - rows.xHeight() + 1, baseline + 1);
        const qreal end = margin + metrics.horizontalAdvance(lines[k]);
        EXPECT_LE(right, margin + width - 2 * margin) << width << ", line " << k;
        EXPECT_NEAR(right, end, 6) << width << ", line " << k << ": " << lines[k].toStdString();
      }
    }
  }
}

TEST_F(SavePicture, TheSavedBandShowsTheWholeLineBetweenWords) {
  // The longest line, a French scan at a deep zoom, saved: the file's band holds its
  // lines, and nothing runs into the right margin.
  SetLanguage(1);
  const QString line = RealInformationLines().back().text;
  ASSERT_TRUE(line.contains(QString::fromUtf8("périodes")));
  mw->STError->setText(line);
  answer = dir.path() + "/deep.jpg";
  platform::MsgBoxRecorder boxes;
  app->DoSavePicture();
  EXPECT_TRUE(boxes.shown.empty());
  const QImage saved(answer);
  ASSERT_FALSE(saved.isNull());
  const int margin = AppSvc::kPictureCaptionMargin;
  const QImage device(16, 16, QImage::Format_RGB32);
  const QStringList lines = AppSvc::CaptionLines(line, AppSvc::PictureCaptionFont(), &device, 900 - 2 * margin);
  EXPECT_TRUE(BrokenAtBlanksOnly(line, lines));
  // Wider than the picture in the caption's font: more than one line.
  ASSERT_GE(lines.size(), 2);
  const int band = saved.height() - 600;
  EXPECT_EQ(band, 2 * margin + AppSvc::CaptionHeight(line, AppSvc::PictureCaptionFont(), &device, 900 - 2 * margin));
  for (int y = 0; y < band; ++y)
    for (int x = 900 - margin + 1; x < 900; ++x) ASSERT_GT(qGray(saved.pixel(x, y)), 200) << x << "," << y;
}

TEST_F(SavePicture, NoPictureGivesTheMessageAndNoDialog) {
  mw->MyPict.reset();
  mw->CurGraphics.reset();
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  EXPECT_TRUE(app->_MenuSavePict_Action());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Out of memory");
  EXPECT_EQ(boxes.shown[0].code, platform::kMsgStop);
  EXPECT_EQ(boxes.shown[0].title, "Write error.");
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(app->CurrentPictureFileName, "Untitled.jpg");
}

TEST_F(SavePicture, WritesAJpegAndRemembersItsName) {
  answer = dir.path() + "/run1.jpg";
  const QImage before = mw->MyPict->copy();
  platform::MsgBoxRecorder boxes;
  app->DoSavePicture();
  EXPECT_TRUE(boxes.shown.empty());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Picture save");
  EXPECT_EQ(asked[0].prompt, "Choose the savegard name...");
  EXPECT_EQ(asked[0].proposed, "Untitled.jpg");
  EXPECT_EQ(app->CurrentPictureFileName, "run1.jpg");
  // The picture on the screen stays as it was.
  EXPECT_EQ(*mw->MyPict, before);

  QImageReader reader(answer);
  EXPECT_EQ(reader.format(), "jpeg");
  const QImage saved = reader.read();
  ASSERT_FALSE(saved.isNull());
  // The plot under a band with its information line.
  EXPECT_EQ(saved.width(), 900);
  const int band = saved.height() - 600;
  EXPECT_GT(band, 14);
  EXPECT_TRUE(InkIn(saved, 0, band));
  EXPECT_FALSE(InkIn(saved, band + 2, saved.height()));

  // The next save proposes the name just used, in the folder just used (not the home
  // folder again).
  answer.clear();
  app->DoSavePicture();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].proposed, dir.path() + "/run1.jpg");
}

TEST_F(SavePicture, ANameWithoutExtensionGetsJpg) {
  struct Case {
    const char* typed;
    const char* written;
  };
  const Case cases[] = {{"run4", "run4.jpg"}, {"run5.", "run5.jpg"}, {"run6.jpeg", "run6.jpeg"},
                        {"plot.v2", "plot.v2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    answer = dir.path() + "/" + c.typed;
    platform::MsgBoxRecorder boxes;
    app->DoSavePicture();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(app->CurrentPictureFileName, c.written);
    QImageReader reader(dir.path() + "/" + c.written);
    EXPECT_EQ(reader.format(), "jpeg");
  }
  EXPECT_FALSE(QFileInfo::exists(dir.path() + "/run4"));
}

TEST_F(SavePicture, TheRealDialogOffersJpegAndRemembersTheFolder) {
  platform::hooks().saveFile = nullptr;
  QTemporaryDir pictures;
  ASSERT_TRUE(pictures.isValid());
  // What the user sees in the dialog, and what they type: select the proposed name,
  // type one key by key without an extension, Return.
  struct Seen {
    QStringList filters;
    QString folder, name;
  };
  std::vector<Seen> seen;
  const auto saveTyping = [&](const QString& typed) {
    EXPECT_TRUE(InModalDialog<QFileDialog>([&] { app->DoSavePicture(); }, [&](QFileDialog* d) {
      auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
      seen.push_back({d->nameFilters(), d->directory().absolutePath(), edit ? edit->text() : QString()});
      if (typed.isEmpty() || !edit) {
        d->reject();
        return;
      }
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, typed);
      QTest::keyClick(edit, Qt::Key_Return);
    }));
  };
  // The first dialog opens in the home folder.
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(pictures.path()));
  saveTyping("phase");
  qputenv("HOME", home);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].filters.join(";").contains("*.jpg"));
  EXPECT_EQ(seen[0].name, "Untitled.jpg");
  EXPECT_TRUE(QFileInfo::exists(pictures.path() + "/phase.jpg"));
  EXPECT_EQ(app->CurrentPictureFileName, "phase.jpg");

  // The next dialog opens in that folder with that name; cancelling writes nothing.
  saveTyping(QString());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].folder, QDir(pictures.path()).absolutePath());
  EXPECT_EQ(seen[1].name, "phase.jpg");
  EXPECT_EQ(QDir(pictures.path()).entryList(QDir::Files), QStringList{"phase.jpg"});
}

TEST_F(SavePicture, FrenchStartNameStaysAfterASwitch) {
  SetLanguage(1);
  app->CurrentPictureFileName = SabirBasic::StrUntitled;
  SetLanguage(0);
  answer.clear();
  app->DoSavePicture();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].proposed, "Sans_Titre.jpg");
}

TEST_F(SavePicture, CancelWritesNothingAndLeavesThePicture) {
  answer.clear();
  const QImage before = mw->MyPict->copy();
  platform::MsgBoxRecorder boxes;
  app->DoSavePicture();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(app->CurrentPictureFileName, "Untitled.jpg");
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(*mw->MyPict, before);
}

TEST_F(SavePicture, FailedWriteIsReportedAndTheNameKept) {
  answer = dir.path() + "/no such folder/run2.jpg";
  for (int langage : {0, 1}) {
    SetLanguage(langage);
    platform::MsgBoxRecorder boxes;
    boxes.AnswerAllWith(platform::kMsgOk);
    app->DoSavePicture();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The program's words, then the system's for the missing folder.
    EXPECT_EQ(boxes.shown[0].text, "run2.jpg. " + SabirBasic::WriteFileError + "\n" +
                                       platform::SystemErrorText(ENOENT));
    // In the program's language, as Qt words it.
    EXPECT_EQ(platform::SystemErrorText(ENOENT), langage == 0 ? "No such file or directory" : "Aucun fichier ou dossier");
    EXPECT_EQ(boxes.shown[0].code, platform::kMsgCaution);
    EXPECT_EQ(boxes.shown[0].title, SabirBasic::Warning + " !");
    EXPECT_EQ(app->CurrentPictureFileName, "Untitled.jpg");
  }
}

TEST_F(SavePicture, FailedWriteLeavesTheFormerFileWhole) {
  // A folder under the chosen name cannot be replaced by a picture.
  answer = dir.path() + "/taken.jpg";
  ASSERT_TRUE(QDir(dir.path()).mkdir("taken.jpg"));
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  app->DoSavePicture();
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(QFileInfo(answer).isDir());
  EXPECT_EQ(app->CurrentPictureFileName, "Untitled.jpg");
}

}  // namespace
