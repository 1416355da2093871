#pragma once
// A short sound file played asynchronously. With no sound device it plays nothing
// and never blocks.
#include <QString>
#include <memory>

namespace platform {
class Sound {
 public:
  static std::shared_ptr<Sound> Open(const QString& path);  // null when the file is missing
  void Play();
  QString Path() const { return path_; }
  int PlayCount() const { return plays_; }
 private:
  QString path_;
  int plays_ = 0;
};
}  // namespace platform
