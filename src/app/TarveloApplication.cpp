#include "app/TarveloApplication.h"

#include "platform/Guard.h"
#include "platform/MsgBox.h"
#include "texts/SabirBasic.h"

TarveloApplication::TarveloApplication(int& argc, char** argv) : QApplication(argc, argv) {
  platform::SetEscapedErrorReporter(&TarveloApplication::ReportEscapedError);
}

TarveloApplication::~TarveloApplication() { platform::SetEscapedErrorReporter({}); }

void TarveloApplication::ReportEscapedError(const QString& text) {
  // Before the first language switch the texts are still empty.
  const QString warning = SabirBasic::Warning.isEmpty() ? QStringLiteral("Warning") : SabirBasic::Warning;
  platform::MsgBox(text, platform::kMsgStop, warning + QStringLiteral(" !"));
}
