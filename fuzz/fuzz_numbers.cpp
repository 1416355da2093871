// Number reading and formatting: any text and any double, with every pattern the
// program uses. Reading never gives a NaN or an infinity, every formatted finite value
// reads back as a number, and the preferences' length pattern reads back to within its
// last decimal.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz_env.h"
#include "platform/Numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QString kPatterns[] = {
      QStringLiteral("+##.00"), QStringLiteral("+#.00"),      QStringLiteral("+##.00000"),
      QStringLiteral("+#####"), QStringLiteral("#.00000e"),   QStringLiteral("##.00"),
      QStringLiteral("###.00000"), QStringLiteral("#####"),   QStringLiteral("##"),
  };
  double v = 0.0;
  if (size >= sizeof v) std::memcpy(&v, data, sizeof v);
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

  const double read = platform::Val(text);
  FUZZ_CHECK(std::isfinite(read));
  if (platform::IsNumber(text)) FUZZ_CHECK(std::isfinite(read));
  (void)platform::ToInt32(read);
  (void)platform::ToInt32(v);

  for (const QString& pattern : kPatterns) {
    const QString shown = platform::Format(v, pattern);
    if (std::isfinite(v)) FUZZ_CHECK(platform::IsNumber(shown));
    (void)platform::Format(read, pattern);
  }
  if (std::isfinite(v) && std::fabs(v) < 1e9) {
    const double back = platform::Val(platform::Format(v, QStringLiteral("###.00000")));
    FUZZ_CHECK(std::fabs(back - v) <= 0.5e-5 + std::fabs(v) * 1e-12);
  }
  // A pattern taken from the input itself must not break the formatter either.
  if (size > 8) (void)platform::Format(v, text.mid(0, 16));
  return 0;
}
