// The update feed parser on any bytes a server could send: it either gives a feed or
// an error text, and the versions it finds compare without trouble.
#include <cstdint>

#include "fuzz_env.h"
#include "update/SUUpdaterMBS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QString error;
  const std::optional<SUAppcastMBS> feed = SUUpdaterMBS::ParseAppcast(bytes, &error);
  FUZZ_CHECK(feed.has_value() || !error.isEmpty());
  if (feed) {
    for (const SUAppcastItemMBS& item : feed->items) {
      (void)SUUpdaterMBS::IsNewer(item.versionString, SUUpdaterMBS::CurrentVersion());
      (void)SUUpdaterMBS::IsNewer(SUUpdaterMBS::CurrentVersion(), item.versionString);
    }
  }
  return 0;
}
