#include "app/TarveloApplication.h"

#include "platform/DrawingThreads.h"
#include "platform/Guard.h"
#include "platform/MsgBox.h"
#include "texts/SabirBasic.h"

TarveloApplication::TarveloApplication(int& argc, char** argv) : QApplication(argc, argv) {
  drawingThreads_ = platform::KeepDrawingThreads();
  platform::SetOutOfMemoryText([] {
    return SabirBasic::StrNotEnoughMemory.isEmpty() ? QStringLiteral("Out of memory")
                                                    : SabirBasic::StrNotEnoughMemory;
  });
  platform::SetEscapedErrorReporter(&TarveloApplication::ReportEscapedError);
}

TarveloApplication::~TarveloApplication() {
  platform::SetEscapedErrorReporter({});
  platform::SetOutOfMemoryText({});
}

void TarveloApplication::ReportEscapedError(const QString& text) {
  // Before the first language switch the texts are still empty.
  const QString warning = SabirBasic::Warning.isEmpty() ? QStringLiteral("Warning") : SabirBasic::Warning;
  platform::MsgBox(text, platform::kMsgStop, warning + QStringLiteral(" !"));
}
