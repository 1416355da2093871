#pragma once
// The update checker: it tells whether a newer version exists, and nothing more. It
// reads the feed address from the settings file of the "Sparkle.framework" folder
// beside the executable, fetches the feed (an RSS "appcast") and reports what it
// found through its events. It never downloads or
// runs anything: a newer version is offered as a link to its download page.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>
#include <vector>

class QNetworkAccessManager;
class QTimer;
#include <QNetworkReply>

namespace platform {
class FolderItem;
}

// One entry of the feed.
struct SUAppcastItemMBS {
  QString title;
  QString versionString;          // the version compared
  QString displayVersionString;   // the version shown (the version when none is given)
  QString DSASignature;
  QString infoURL;                // the download page
};

struct SUAppcastMBS {
  std::vector<SUAppcastItemMBS> items;
};

// What the checker raises when it is asked for something it cannot do.
class NSExceptionMBS : public std::runtime_error {
 public:
  explicit NSExceptionMBS(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  QString message() const { return message_; }
 private:
  QString message_;
};

class SUUpdaterMBS : public QObject {
  Q_OBJECT
 public:
  // Name of the settings file inside the framework folder, and its key.
  static constexpr const char* kSettingsFile = "UpdateSettings.ini";
  static constexpr const char* kFeedKey = "FeedURL";

  SUUpdaterMBS();
  ~SUUpdaterMBS() override;

  // Reads the settings of `frameworkFolder`. True when it holds a usable feed address
  // (https, or http to this machine only); the address is kept for every updater.
  static bool LoadFramework(const platform::FolderItem& frameworkFolder);
  static bool IsLoaded();
  static QUrl FeedURL();
  static void UnloadForTests();

  // Starts a check. checkForUpdates also shows the checker's own messages (newer
  // version with an offer to open its page, and that page's address when nothing opens
  // it; up to date; or the error); checkForUpdateInformation
  // only raises the events. A check asked for while one runs is ignored. A check ends
  // at the latest 30 s after it started, reads no more than 1 MB of feed (a larger one
  // is reported as too large), and follows a redirect only to an address the feed
  // could have had itself, staying on this machine when it started there, at most
  // five of them (more are reported as too many redirects), and never to an address of
  // more than 8000 characters. A redirect that names no address, or one too long, is
  // reported as such. An address quoted in a message is cut after 200 characters, and
  // may wrap wherever it runs on for 40 characters without a place to wrap.
  void checkForUpdates();
  void checkForUpdateInformation();
  bool IsChecking() const { return reply_ != nullptr; }

  // The program's own version, "major.minor.bug".
  static QString CurrentVersion();
  // True when `candidate` is newer than `current`: fields split at "." compared as
  // whole numbers from the first on, a missing field counting 0.
  static bool IsNewer(const QString& candidate, const QString& current);
  // Reads a feed; empty with `error` set when it is not a well-formed feed.
  static std::optional<SUAppcastMBS> ParseAppcast(const QByteArray& data, QString* error);

  // Events, raised while a check ends.
  virtual void Event_didFindValidUpdate(const SUAppcastItemMBS& item);
  virtual void Event_didFinishLoadingAppcast(const SUAppcastMBS& appcast);
  virtual void Event_updaterDidNotFindUpdate();
  virtual void Event_willInstallUpdate(const SUAppcastItemMBS& item);

 signals:
  void CheckFinished();   // after the events (and messages) of one check

 private:
  void StartCheck(bool withMessages);
  // Ends the running check with `why` as its error.
  void Stop(const QString& why);
  static QString TooLarge();
  static QString TooManyRedirects();
  void Fetch(const QUrl& url);
  bool ReadRedirect(QNetworkReply* reply, QUrl* target, QString* why) const;
  static QString NotAllowed(const QString& address);
  void Finished();
  void ShowNewer(const SUAppcastItemMBS& item);
  QNetworkAccessManager* net_ = nullptr;
  QPointer<QNetworkReply> reply_;
  QTimer* deadline_ = nullptr;   // one deadline for the whole check, redirects included
  QUrl current_;                 // the address asked for last, after the redirects taken
  int redirects_ = 0;            // redirects taken by the running check
  QByteArray body_;              // what came so far, never more than the limit
  QString failure_;              // why the check was stopped, when it was
  bool withMessages_ = false;
};
