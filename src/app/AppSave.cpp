// Saving the main window's picture as a JPEG file, with the information line of the
// last run above the plot.
#include <QDir>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLabel>

#include "app/App.h"
#include "app/AppSvcPage.h"
#include "phasespace/MW.h"
#include "platform/FileRef.h"
#include "platform/MsgBox.h"
#include "platform/Seams.h"
#include "platform/WholeFile.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

namespace {

// Writes the picture whole or not at all: a failed write leaves any former file as it
// was. `systemError` gets the system's error number of a failed write (0 when none).
bool WriteJpeg(const QImage& picture, const QString& path, int* systemError) {
  *systemError = 0;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&buffer, "jpg");
  if (!writer.write(picture)) return false;
  buffer.close();
  const platform::FolderItem file(path);
  if (platform::WriteWholeFile(file, bytes) == platform::kFileOk) return true;
  *systemError = file.LastSystemError();
  return false;
}

}  // namespace

void App::DoSavePicture() {
  MW* mw = MW::Get();
  const std::shared_ptr<QImage> picture = mw->MyPict;
  if (!picture || picture->isNull()) {
    platform::MsgBox(SabirBasic::StrNotEnoughMemory, platform::kMsgStop, SabirBasic::WriteFileError);
    return;
  }

  // The saved file carries the information line of the last run in a band above the
  // plot; the picture on the screen stays as it is, saved or not.
  const QImage captioned =
      AppSvc::CaptionedPicture(*picture, mw->STError ? mw->STError->text() : QString());

  // The name last saved, in the folder last saved to during this session.
  const QString proposed = LastPictureFolder.isEmpty()
                               ? CurrentPictureFileName
                               : QDir(LastPictureFolder).filePath(CurrentPictureFileName);
  QString path = platform::SaveFile(SabirTarvelo::mSaveTitle, SabirTarvelo::mSavePrompt, proposed,
                                    QStringLiteral("JPEG (*.jpg *.jpeg)"));
  if (path.isEmpty()) return;
  // The file is a JPEG: a name without an extension says so.
  if (QFileInfo(path).suffix().isEmpty()) {
    if (!path.endsWith(u'.')) path += u'.';
    path += QStringLiteral("jpg");
  }
  int systemError = 0;
  if (!WriteJpeg(captioned, path, &systemError)) {
    // The cause in the system's words (a full disk, a read-only or missing folder),
    // when the system gave one.
    QString text = QFileInfo(path).fileName() + ". " + SabirBasic::WriteFileError;
    if (systemError != 0) text += QStringLiteral("\n") + platform::SystemErrorText(systemError);
    platform::MsgBox(text, platform::kMsgCaution, SabirBasic::Warning + " !");
    return;
  }
  CurrentPictureFileName = QFileInfo(path).fileName();
  LastPictureFolder = QFileInfo(path).absolutePath();
}

bool App::_MenuSavePict_Action() {
  DoSavePicture();
  return true;
}
