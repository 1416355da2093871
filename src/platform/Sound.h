#pragma once
// A short sound file played asynchronously. With no sound device it plays nothing
// and never blocks.
#include <QString>
#include <memory>

namespace platform {
class Sound {
 public:
  // Null when the file is missing or is no sound file we can play (WAV or Ogg).
  static std::shared_ptr<Sound> Open(const QString& path);
  void Play();                  // starts the sound and returns at once
  QString Path() const { return path_; }
  int PlayCount() const { return plays_; }    // calls of Play()
  // Whether the last Play() reached a sound device (false with no sound output).
  bool LastPlayStarted() const { return lastStarted_; }
 private:
  QString path_;
  int plays_ = 0;
  bool lastStarted_ = false;
};
}  // namespace platform
