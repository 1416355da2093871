#include "update/SUUpdaterMBS.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QXmlStreamReader>

#include "app/App.h"
#include "platform/FileRef.h"
#include "platform/MsgBox.h"
#include "platform/Seams.h"
#include "texts/LangTable.h"
#include "texts/MakerSettings.h"
#include "texts/SabirBasic.h"
#include "update/SparkleModule.h"
#include "platform/Guard.h"

namespace {

constexpr qint64 kMaxFeedBytes = 1 << 20;   // a feed is a few kilobytes
// However slowly the bytes come, a check ends this long after it started.
constexpr int kCheckDeadlineMs = 30000;
constexpr int kMaxRedirects = 5;
// The longest redirect address followed. The web's rules ask every client and server
// to carry addresses of at least 8000 octets and promise nothing beyond; a feed's
// address is a few dozen characters. A longer one is no address a feed could have.
constexpr qsizetype kMaxAddressChars = 8000;
// An address quoted in a message: its first characters, then an ellipsis, so that the
// message stays readable on any screen whatever the feed sends.
constexpr qsizetype kQuotedAddressChars = 200;

// The longest stretch of an address left without a place where a message may wrap it.
constexpr qsizetype kUnbrokenChars = 40;
constexpr QChar kZeroWidthSpace(0x200B);

// `text` with a zero-width space wherever it has gone on for kUnbrokenChars characters
// with no place where the line breaker may wrap it: a message box wraps only there, and
// would otherwise cut an address of a hundred letters without a "/" at its edge.
QString Wrappable(const QString& text) {
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  QString out;
  out.reserve(text.size() + text.size() / kUnbrokenChars);
  qsizetype run = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (i > 0) {
      breaks.setPosition(i);
      characters.setPosition(i);
      if (breaks.isAtBoundary()) {
        run = 0;
      } else if (run >= kUnbrokenChars && characters.isAtBoundary()) {   // never inside a character
        out += kZeroWidthSpace;
        run = 0;
      }
    }
    out += text.at(i);
    ++run;
  }
  return out;
}

QString Quoted(const QString& address) {
  if (address.size() <= kQuotedAddressChars) return Wrappable(address);
  qsizetype cut = kQuotedAddressChars;
  if (address.at(cut - 1).isHighSurrogate()) --cut;   // never half a character
  return Wrappable(address.left(cut)) + QChar(0x2026);
}

// A text of the update module, or its English value before any language was applied.
QString Text(const QString& current, const char* english) {
  return current.isEmpty() ? QString::fromUtf8(english) : current;
}

// Why a request gave no feed, in the program's language: the HTTP status and the
// server's reason, or what the network layer tells apart; anything else in the network
// layer's own words, with the address they may name in full quoted as every other.
QString ErrorText(const QNetworkReply* reply) {
  const QUrl url = reply->url();
  const QString host = Quoted(url.host());
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status >= 400) {
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return Text(SparkleModule::StrNetHttpError, "The server answered %1 %2 for %3")
        .arg(QString::number(status), Quoted(reason.trimmed()), Quoted(url.toString()));
  }
  switch (reply->error()) {
    case QNetworkReply::HostNotFoundError:
      return Text(SparkleModule::StrNetHostNotFound, "The server %1 was not found.").arg(host);
    case QNetworkReply::ConnectionRefusedError:
      return Text(SparkleModule::StrNetRefused, "The server %1 refused the connection.").arg(host);
    case QNetworkReply::RemoteHostClosedError:
      return Text(SparkleModule::StrNetClosed,
                  "The server %1 closed the connection before it answered.")
          .arg(host);
    case QNetworkReply::TimeoutError:
      return Text(SparkleModule::StrNetTimeout, "The server %1 did not answer in time.").arg(host);
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::InsecureRedirectError:
      return Text(SparkleModule::StrNetNotSecure,
                  "No secure connection could be made with the server %1.")
          .arg(host);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
      return Text(SparkleModule::StrNetUnreachable, "The network does not reach the server %1.")
          .arg(host);
    default:
      break;
  }
  QString words = reply->errorString();
  for (const QString& address :
       {url.toString(), url.toDisplayString(), url.toString(QUrl::FullyEncoded)})
    if (!address.isEmpty()) words.replace(address, Quoted(address));
  return Text(SparkleModule::StrNetOther, "The update feed could not be read at %1 (%2).")
      .arg(Quoted(url.toString()), words);
}

// The answers that send the check elsewhere, as the network layer tells them apart.
bool IsRedirectStatus(int status) {
  return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 ||
         status == 308;
}

QUrl& LoadedFeed() {
  static QUrl url;
  return url;
}

bool IsLoopbackHost(const QString& host) {
  return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
         host == QLatin1String("::1");
}

// A redirect is followed only where the feed itself could have been: https, or plain
// http to this machine; and a feed on this machine stays on this machine.
bool IsAllowedRedirect(const QUrl& from, const QUrl& to) {
  if (!to.isValid() || to.host().isEmpty()) return false;
  const QString scheme = to.scheme().toLower();
  if (IsLoopbackHost(from.host()))
    return IsLoopbackHost(to.host()) && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
  return scheme == QLatin1String("https");
}

// The feed is trusted to name newer versions and their pages, so it is read over https;
// plain http only reaches this machine.
bool IsUsableFeed(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  return scheme == QLatin1String("http") && IsLoopbackHost(url.host());
}

// A download page the browser may be sent to: a web address, nothing else.
bool IsWebPage(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

// The whole-number value of the leading digits of a version field (0 when none).
qint64 FieldValue(const QString& field) {
  qint64 v = 0;
  for (QChar c : field.trimmed()) {
    if (!c.isDigit() || c.unicode() > '9') break;
    v = v * 10 + (c.unicode() - '0');
    if (v > (qint64(1) << 40)) break;   // far beyond any real version number
  }
  return v;
}

QString WarningTitle() {
  return (SabirBasic::Warning.isEmpty() ? QStringLiteral("Warning") : SabirBasic::Warning) +
         QStringLiteral(" !");
}

}  // namespace

SUUpdaterMBS::SUUpdaterMBS() = default;

SUUpdaterMBS::~SUUpdaterMBS() {
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
  }
}

bool SUUpdaterMBS::LoadFramework(const platform::FolderItem& frameworkFolder) {
  LoadedFeed() = QUrl();
  if (frameworkFolder.IsNull() || !frameworkFolder.IsFolder()) return false;
  QFile settings(frameworkFolder.Child(QString::fromLatin1(kSettingsFile)).AbsolutePath());
  if (!settings.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  if (settings.size() > 64 * 1024) return false;
  const QStringList lines = QString::fromUtf8(settings.readAll()).split(u'\n');
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';')) continue;
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0) continue;
    if (line.left(eq).trimmed() != QLatin1String(kFeedKey)) continue;
    const QUrl url(line.mid(eq + 1).trimmed(), QUrl::StrictMode);
    if (!IsUsableFeed(url)) return false;
    LoadedFeed() = url;
    return true;
  }
  return false;
}

bool SUUpdaterMBS::IsLoaded() { return LoadedFeed().isValid(); }
QUrl SUUpdaterMBS::FeedURL() { return LoadedFeed(); }
void SUUpdaterMBS::UnloadForTests() { LoadedFeed() = QUrl(); }

void SUUpdaterMBS::checkForUpdates() { StartCheck(true); }
void SUUpdaterMBS::checkForUpdateInformation() { StartCheck(false); }

QString SUUpdaterMBS::CurrentVersion() {
  return QStringLiteral("%1.%2.%3").arg(App::MajorVersion()).arg(App::MinorVersion()).arg(App::BugVersion());
}

bool SUUpdaterMBS::IsNewer(const QString& candidate, const QString& current) {
  const QStringList a = candidate.split(u'.');
  const QStringList b = current.split(u'.');
  const qsizetype n = std::max(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const qint64 x = i < a.size() ? FieldValue(a[i]) : 0;
    const qint64 y = i < b.size() ? FieldValue(b[i]) : 0;
    if (x != y) return x > y;
  }
  return false;
}

std::optional<SUAppcastMBS> SUUpdaterMBS::ParseAppcast(const QByteArray& data, QString* error) {
  QXmlStreamReader xml(data);
  SUAppcastMBS appcast;
  bool sawRss = false;
  SUAppcastItemMBS* item = nullptr;
  auto fail = [&](const QString& why) -> std::optional<SUAppcastMBS> {
    if (error) *error = why;
    return std::nullopt;
  };
  // Nothing at all is an empty feed, not a document that broke off.
  if (data.trimmed().isEmpty())
    return fail(Text(SparkleModule::StrFeedEmpty, "The update feed is empty."));
  auto elementText = [&] {
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
  };
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QStringView name = xml.name();
      if (!sawRss) {
        if (name != u"rss") return fail(Text(SparkleModule::StrFeedNotRss, "The update feed is not an RSS document."));
        sawRss = true;
      } else if (name == u"item") {
        appcast.items.emplace_back();
        item = &appcast.items.back();
      } else if (item) {
        if (name == u"enclosure") {
          // The attributes of the file an update would be made of: only its version
          // and signature are read; the file itself is never fetched.
          const QXmlStreamAttributes attrs = xml.attributes();
          for (const QXmlStreamAttribute& a : attrs) {
            if (a.name() == u"version" && item->versionString.isEmpty())
              item->versionString = a.value().toString().trimmed();
            else if (a.name() == u"shortVersionString" && item->displayVersionString.isEmpty())
              item->displayVersionString = a.value().toString().trimmed();
            else if (a.name() == u"dsaSignature" && item->DSASignature.isEmpty())
              item->DSASignature = a.value().toString().trimmed();
          }
        } else if (name == u"title") {
          item->title = elementText();
        } else if (name == u"version") {
          item->versionString = elementText();
        } else if (name == u"shortVersionString") {
          item->displayVersionString = elementText();
        } else if (name == u"link") {
          item->infoURL = elementText();
        } else if (name == u"signature") {
          item->DSASignature = elementText();
        }
      }
    } else if (xml.isEndElement() && xml.name() == u"item") {
      item = nullptr;
    }
  }
  if (xml.hasError())
    return fail(Text(SparkleModule::StrFeedNotWellFormed,
                     "The update feed is not well-formed (line %1: %2).")
                    .arg(QString::number(xml.lineNumber()), xml.errorString()));
  if (!sawRss) return fail(Text(SparkleModule::StrFeedEmpty, "The update feed is empty."));
  for (SUAppcastItemMBS& i : appcast.items)
    if (i.displayVersionString.isEmpty()) i.displayVersionString = i.versionString;
  return appcast;
}

void SUUpdaterMBS::Event_didFindValidUpdate(const SUAppcastItemMBS&) {}
void SUUpdaterMBS::Event_didFinishLoadingAppcast(const SUAppcastMBS&) {}
void SUUpdaterMBS::Event_updaterDidNotFindUpdate() {}
void SUUpdaterMBS::Event_willInstallUpdate(const SUAppcastItemMBS&) {}

void SUUpdaterMBS::StartCheck(bool withMessages) {
  if (!IsLoaded())
    throw NSExceptionMBS(
        Text(SparkleModule::StrNoFeedAddress, "The update checker has no feed address."));
  if (IsChecking()) return;   // the running check reports for both
  withMessages_ = withMessages;
  body_.clear();
  failure_.clear();
  if (!net_) net_ = new QNetworkAccessManager(this);
  if (!deadline_) {
    deadline_ = new QTimer(this);
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, platform::Guarded([this] {
      Stop(Text(SparkleModule::StrCheckDeadline,
                "The update check took longer than %1 seconds and was stopped.")
               .arg(kCheckDeadlineMs / 1000));
    }));
  }
  current_ = FeedURL();
  redirects_ = 0;
  deadline_->start(kCheckDeadlineMs);
  Fetch(current_);
}

// One request of the check. A redirect is not followed by the network layer: the reply
// ends with it, and Finished follows it by a request of its own, after the feed's
// address rules and the count of redirects, so that a loop ends as one.
void SUUpdaterMBS::Fetch(const QUrl& url) {
  QNetworkRequest request(url);
  request.setTransferTimeout(kCheckDeadlineMs);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setHeader(QNetworkRequest::UserAgentHeader,
                    QStringLiteral("%1/%2").arg(QLatin1String(MakerSettings::kProductName),
                                                CurrentVersion()));
  reply_ = net_->get(request);
  QNetworkReply* reply = reply_;
  // The body is taken as it comes, never more than a little past the limit.
  reply->setReadBufferSize(64 * 1024);
  connect(reply, &QNetworkReply::metaDataChanged, this, platform::Guarded([this, reply] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (reply == reply_ && length.isValid() && length.toLongLong() > kMaxFeedBytes) Stop(TooLarge());
  }));
  connect(reply, &QNetworkReply::readyRead, this, platform::Guarded([this, reply] {
    if (reply != reply_) return;
    body_ += reply->read(kMaxFeedBytes + 1 - body_.size());
    if (body_.size() > kMaxFeedBytes) Stop(TooLarge());
  }));
  connect(reply, &QNetworkReply::finished, this, platform::Guarded([this] { Finished(); }));
}

// Whether `reply` is a redirect. When it is, `target` is the address it sends the check
// to, or `why` says why it names none that could be followed.
bool SUUpdaterMBS::ReadRedirect(QNetworkReply* reply, QUrl* target, QString* why) const {
  if (!IsRedirectStatus(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()))
    return false;
  // The network layer keeps the status of an answer whose head is larger than it reads
  // (a line of about 100 KB or more) and drops every header line: a redirect without a
  // single one came with an address too long to be read.
  if (reply->rawHeaderList().isEmpty()) {
    *why = Text(SparkleModule::StrRedirectUnreadable,
                "The update feed sends the check to an address too long to be read; it was not "
                "followed.");
    return true;
  }
  const QString location = QString::fromUtf8(reply->rawHeader("Location")).trimmed();
  if (location.isEmpty()) {
    *why = Text(SparkleModule::StrRedirectNoAddress,
                "The update feed sent the check to no address (a redirect that names none); it "
                "was stopped.");
    return true;
  }
  if (location.size() > kMaxAddressChars) {
    *why = Text(SparkleModule::StrRedirectTooLong,
                "The update feed sends the check to an address that is too long (%1 characters, "
                "more than %2); it was not followed: %3")
               .arg(QString::number(location.size()), QString::number(kMaxAddressChars),
                    Quoted(location));
    return true;
  }
  const QUrl to = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
  *target = to.isEmpty() ? QUrl() : current_.resolved(to);
  if (!target->isValid()) {
    // Text that makes no address at all: refused, quoted as it came.
    *why = NotAllowed(location);
    *target = QUrl();
  }
  return true;
}

QString SUUpdaterMBS::NotAllowed(const QString& address) {
  return Text(SparkleModule::StrRedirectNotAllowed,
              "The update feed sends the check to an address that is not allowed: %1")
      .arg(Quoted(address));
}

QString SUUpdaterMBS::TooManyRedirects() {
  return Text(SparkleModule::StrTooManyRedirects,
              "The update feed sent the check through too many redirects (more than %1); it was "
              "stopped.")
      .arg(kMaxRedirects);
}

QString SUUpdaterMBS::TooLarge() {
  return Text(SparkleModule::StrFeedTooLarge,
              "The update feed is too large (more than %1 MB); it was not read.")
      .arg(kMaxFeedBytes >> 20);
}

void SUUpdaterMBS::Stop(const QString& why) {
  if (!reply_) return;
  failure_ = why;
  body_.clear();
  reply_->abort();   // ends in Finished, which reports `why`
}

void SUUpdaterMBS::Finished() {
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  if (!reply) return;
  reply->disconnect(this);
  reply->deleteLater();

  QString error = failure_;
  std::optional<SUAppcastMBS> appcast;
  if (error.isEmpty()) {
    // A redirect: followed while the rules allow it, within the deadline of the check.
    QUrl target;
    if (ReadRedirect(reply, &target, &error) && error.isEmpty()) {
      if (++redirects_ > kMaxRedirects) {
        error = TooManyRedirects();
      } else if (!IsAllowedRedirect(current_, target)) {
        error = NotAllowed(target.toString());
      } else {
        current_ = target;
        body_.clear();
        Fetch(target);
        return;
      }
    }
  }
  if (deadline_) deadline_->stop();
  if (error.isEmpty() && reply->error() != QNetworkReply::NoError) error = ErrorText(reply);
  if (error.isEmpty()) {
    body_ += reply->read(kMaxFeedBytes + 1 - body_.size());
    if (body_.size() > kMaxFeedBytes) error = TooLarge();
  }
  if (error.isEmpty()) appcast = ParseAppcast(body_, &error);
  body_.clear();
  failure_.clear();

  if (!appcast) {
    if (withMessages_)
      platform::MsgBox(Text(SparkleModule::StrTheSearch, "Research at:") + texts::EndOfLine() +
                           Quoted(FeedURL().toString()) + texts::EndOfLine() + error,
                       platform::kMsgCaution, WarningTitle());
    emit CheckFinished();
    return;
  }

  Event_didFinishLoadingAppcast(*appcast);
  const SUAppcastItemMBS* newest = nullptr;
  for (const SUAppcastItemMBS& item : appcast->items) {
    if (item.versionString.isEmpty()) continue;
    if (!newest || IsNewer(item.versionString, newest->versionString)) newest = &item;
  }
  if (newest && IsNewer(newest->versionString, CurrentVersion())) {
    const SUAppcastItemMBS found = *newest;
    Event_didFindValidUpdate(found);
    if (withMessages_) ShowNewer(found);
  } else {
    Event_updaterDidNotFindUpdate();
    if (withMessages_)
      platform::MsgBox(Text(SparkleModule::StrYourApp, "Your application ") +
                           QLatin1String(MakerSettings::kProductName) +
                           Text(SparkleModule::StrUptoDate, " is uptodate."),
                       platform::kMsgNote, QString());
  }
  emit CheckFinished();
}

void SUUpdaterMBS::ShowNewer(const SUAppcastItemMBS& item) {
  const QString head = Text(SparkleModule::StrNewerVersion, "There is a newer version (") +
                       item.displayVersionString + Text(SparkleModule::StrOf, ") of ") +
                       QLatin1String(MakerSettings::kProductName) + QStringLiteral(".");
  if (!IsWebPage(item.infoURL)) {
    // No page the browser could safely be sent to: say so, offer nothing to open.
    platform::MsgBox(head, platform::kMsgNote, QString());
    return;
  }
  const int answer = platform::MsgBox(
      head + Text(SparkleModule::StrwWishUpdate, " Do you wish to obtain the update ?"), 52,
      QString());
  if (answer != platform::kMsgYes || platform::OpenUrl(item.infoURL)) return;
  // Nothing opened the page (no web browser): the user gets its address, whole and on a
  // line of its own, to open it elsewhere. The box is one of the offer's, as the offer
  // itself: a note without a title, which would come from the general texts and so not
  // speak German.
  platform::MsgBox(Text(SparkleModule::StrDownloadPageNotOpened,
                        "No web browser could open the download page. Its address is:") +
                       texts::EndOfLine() + item.infoURL,
                   platform::kMsgNote, QString());
}
