// The numeric field's handling of a text typed, pasted or set into it: the number test
// of the text and the validation that follows it. The accepted value always lies within
// the field's bounds.
#include <cmath>
#include <cstdint>

#include "fuzz_env.h"
#include "numfields/EditNum.h"
#include "platform/MsgBox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeFuzzApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static EditNum* field = [] {
    auto* f = new EditNum();
    f->formatStr = QStringLiteral("+##.00000");
    f->HasMinimum = true;
    f->MinValue = -10.0;
    f->HasMaximum = true;
    f->MaxValue = 10.0;
    f->SilentMode = true;
    return f;
  }();
  if (size == 0) return 0;
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  field->OnlyInteger = (data[0] & 1) != 0;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  (void)field->IsANumber(text);
  field->CanChange = false;
  field->SetText(QStringLiteral("1"));
  field->LastOkStr = QStringLiteral("1");
  field->Value = 1.0;
  field->CanChange = true;
  field->SetText(text);
  FUZZ_CHECK(std::isfinite(field->Value));
  FUZZ_CHECK(field->Value >= field->MinValue && field->Value <= field->MaxValue);
  return 0;
}
