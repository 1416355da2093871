// The update checker against feeds served on 127.0.0.1: the events the program's
// updater logs, the checker's own messages, and the event log window.
#include <QElapsedTimer>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTextLayout>
#include <memory>
#include <optional>

#include "update/TSUUpdater.h"
#include "update_fixture.h"

namespace {

QByteArray Feed(const QList<QByteArray>& items) {
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\"><channel>"
                   "<title>Tarvelo</title><link>https://www.quorvane.example/</link>";
  for (const QByteArray& i : items) xml += "<item>" + i + "</item>";
  return xml + "</channel></rss>";
}

QByteArray Item(const QByteArray& title, const QByteArray& version, const QByteArray& link,
                const QByteArray& signature) {
  return "<title>" + title + "</title><version>" + version + "</version><link>" + link +
         "</link><signature>" + signature + "</signature>";
}

// Collects what is written to the updater's debugging log.
QStringList* debugLines = nullptr;
void Capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
  if (debugLines && QByteArray(context.category) == "tarvelo.update") debugLines->push_back(message);
}

class CheckerTest : public UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    SetLanguage(0);
    debugLines = &debug;
    previous = qInstallMessageHandler(Capture);
  }
  void TearDown() override {
    qInstallMessageHandler(previous);
    debugLines = nullptr;
    UpdateTest::TearDown();
  }
  // Runs one check of a fresh updater against `url`; its messages go to `boxes`.
  void Check(const QString& url, bool withMessages = true, int waitMs = kNetworkWaitMs) {
    WriteSettings(url);
    ASSERT_TRUE(SUUpdaterMBS::LoadFramework(platform::FolderItem(dir.path()).Child("Sparkle.framework")));
    TSUUpdater updater;
    QSignalSpy done(&updater, &SUUpdaterMBS::CheckFinished);
    if (withMessages)
      updater.checkForUpdates();
    else
      updater.checkForUpdateInformation();
    ASSERT_TRUE(updater.IsChecking());
    ASSERT_TRUE(done.wait(waitMs));
    EXPECT_FALSE(updater.IsChecking());
  }

  LoopbackServer server;
  platform::MsgBoxRecorder boxes;
  QStringList debug;
  QtMessageHandler previous = nullptr;
};

TEST_F(CheckerTest, NewerVersionIsLoggedAndItsPageOffered) {
  server.body = Feed({Item("Tarvelo 0.9", "0.9.0", "https://www.quorvane.example/old", "OLD"),
                      Item("", "99.1.0", "https://www.quorvane.example/download", "MC0CFQ=="),
                      Item("Tarvelo 3", "3.0.0", "https://www.quorvane.example/three", "THREE")});
  boxes.Queue(platform::kMsgYes);
  Check(server.Url());
  const QStringList lines{"didFinishLoadingAppcast", "didFindValidUpdate", "Title: ",
                          "Version: 99.1.0", "DSA Signature: MC0CFQ=="};
  EXPECT_EQ(LogRows(), lines);
  EXPECT_EQ(debug, lines);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "There is a newer version (99.1.0) of Tarvelo. Do you wish to obtain the update ?");
  EXPECT_EQ(boxes.shown[0].code, 52);
  EXPECT_EQ(opened, std::vector<QString>{"https://www.quorvane.example/download"});
  // Nothing is ever fetched but the feed.
  EXPECT_EQ(server.requests, 1);
}

TEST_F(CheckerTest, DecliningTheNewerVersionOpensNothing) {
  server.body = Feed({Item("Next", "99.0.0", "https://www.quorvane.example/download", "S")});
  boxes.Queue(platform::kMsgNo);
  Check(server.Url());
  EXPECT_TRUE(opened.empty());
}

TEST_F(CheckerTest, PageThatIsNotAWebAddressIsNeverOpened) {
  for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", ""}) {
    server.body = Feed({Item("Next", "99.0.0", link, "S")});
    boxes.shown.clear();
    boxes.AnswerAllWith(platform::kMsgYes);
    Check(server.Url());
    ASSERT_EQ(boxes.shown.size(), 1u) << link;
    EXPECT_EQ(boxes.shown[0].text, "There is a newer version (99.0.0) of Tarvelo.") << link;
    EXPECT_EQ(boxes.shown[0].code, 64);
  }
  EXPECT_TRUE(opened.empty());
}

TEST_F(CheckerTest, SameOrOlderVersionIsUpToDate) {
  server.body = Feed({Item("This one", SUUpdaterMBS::CurrentVersion().toUtf8(), "https://a.example/", "S"),
                      Item("Older", "0.0.1", "https://a.example/", "S")});
  boxes.Queue(platform::kMsgOk);
  Check(server.Url());
  EXPECT_EQ(LogRows(), (QStringList{"didFinishLoadingAppcast", "updaterDidNotFindUpdate"}));
  EXPECT_EQ(Texts(boxes), QStringList{"Your application Tarvelo is uptodate."});
}

TEST_F(CheckerTest, InformationOnlyCheckShowsNoMessage) {
  server.body = Feed({Item("Next", "99.0.0", "https://a.example/", "S")});
  Check(server.Url(), false);
  EXPECT_EQ(LogRows().size(), 5);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CheckerTest, FailedFetchesRaiseNoEventAndAreReported) {
  struct Case {
    const char* name;
    QByteArray status;
    QByteArray body;
    bool closedPort;
  };
  const Case cases[] = {
      {"malformed XML", "200 OK", "<rss><channel><item><title>x</item></rss>", false},
      {"not a feed", "200 OK", "<html><body>hello</body></html>", false},
      {"HTTP error", "404 Not Found", "gone", false},
      {"unreachable", "200 OK", "", true},
  };
  for (const Case& c : cases) {
    server.status = c.status;
    server.body = c.body;
    boxes.shown.clear();
    boxes.AnswerAllWith(platform::kMsgOk);
    const QString url = c.closedPort ? LoopbackServer::ClosedUrl() : server.Url();
    Check(url);
    EXPECT_TRUE(LogRows().isEmpty()) << c.name;
    ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Research at:\n" + url + "\n")) << c.name;
    EXPECT_GT(boxes.shown[0].text.size(), ("Research at:\n" + url + "\n").size()) << c.name;
    EXPECT_EQ(boxes.shown[0].title, "Warning !") << c.name;
  }
}

// A hostile or broken server cannot hold the check or fill the memory, and cannot send
// it anywhere the feed itself could not be: each ends with a message that says why.
TEST_F(CheckerTest, HostileFeedsEndTheCheckWithAClearMessage) {
  const QByteArray feed = Feed({Item("Tarvelo 0.1", "0.1.0", "https://www.quorvane.example/", "S")});
  QByteArray padded = feed;
  padded.insert(padded.indexOf("<item>"), "<!--" + QByteArray(1400 * 1024, '-').replace("--", "- ") + "-->");
  struct Case {
    const char* name;
    QByteArray body;
    bool sendLength;
    QString location;   // where /appcast.xml is sent, when it is
    const char* says;
  };
  const Case cases[] = {
      {"5 MB with its length", QByteArray(5 << 20, 'x'), true, {}, "too large"},
      {"5 MB without a length", QByteArray(5 << 20, 'x'), false, {}, "too large"},
      {"1.4 MB well-formed feed", padded, false, {}, "too large"},
      {"redirect to another host", feed, true, "http://192.0.2.1/appcast.xml", "not allowed"},
      {"redirect to https elsewhere", feed, true, "https://www.quorvane.example/appcast.xml", "not allowed"},
      {"redirect to another scheme", feed, true, "ftp://127.0.0.1/appcast.xml", "not allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.body = c.body;
    server.sendLength = c.sendLength;
    server.redirects.clear();
    server.paths.clear();
    if (!c.location.isEmpty()) server.redirects[QStringLiteral("/appcast.xml")] = c.location;
    boxes.shown.clear();
    boxes.AnswerAllWith(platform::kMsgOk);
    Check(server.Url());
    EXPECT_TRUE(LogRows().isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Research at:\n" + server.Url() + "\n"));
    EXPECT_TRUE(boxes.shown[0].text.contains(QLatin1String(c.says))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(server.paths, QStringList{"/appcast.xml"});   // nothing else is reached
  }
}

TEST_F(CheckerTest, RedirectOnThisMachineIsFollowed) {
  server.body = Feed({Item("Tarvelo 0.1", "0.1.0", "https://www.quorvane.example/", "S")});
  server.redirects[QStringLiteral("/appcast.xml")] = server.Url(QStringLiteral("/moved.xml"));
  boxes.AnswerAllWith(platform::kMsgOk);
  Check(server.Url());
  EXPECT_EQ(server.paths, (QStringList{"/appcast.xml", "/moved.xml"}));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Your application Tarvelo is uptodate.");
}

// A server that sends the check back to where it came from, at once or by way of
// another address: the check ends after five redirects and says that there were too
// many, not that the feed is malformed.
TEST_F(CheckerTest, RedirectLoopIsReportedAsTooManyRedirects) {
  server.body = Feed({Item("Tarvelo 0.1", "0.1.0", "https://www.quorvane.example/", "S")});
  for (bool byAnother : {false, true}) {
    SCOPED_TRACE(byAnother ? "by way of another address" : "to itself");
    server.redirects.clear();
    server.paths.clear();
    server.redirects[QStringLiteral("/appcast.xml")] = server.Url(byAnother ? "/b.xml" : "/appcast.xml");
    if (byAnother) server.redirects[QStringLiteral("/b.xml")] = server.Url();
    boxes.shown.clear();
    boxes.AnswerAllWith(platform::kMsgOk);
    Check(server.Url());
    EXPECT_TRUE(LogRows().isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Research at:\n" + server.Url() +
                                       "\nThe update feed sent the check through too many redirects "
                                       "(more than 5); it was stopped.");
    EXPECT_EQ(boxes.shown[0].title, "Warning !");
    // The first request and the five redirects allowed, nothing more.
    EXPECT_EQ(server.paths.size(), 6);
    EXPECT_EQ(server.paths.count("/appcast.xml"), byAnother ? 3 : 6);
  }
  // Five redirects are still followed.
  server.redirects.clear();
  server.paths.clear();
  for (int i = 0; i < 5; ++i)
    server.redirects[QStringLiteral("/r%1.xml").arg(i)] = server.Url(QStringLiteral("/r%1.xml").arg(i + 1));
  server.redirects[QStringLiteral("/r5.xml")] = server.Url(QStringLiteral("/feed.xml"));
  boxes.shown.clear();
  Check(server.Url(QStringLiteral("/r1.xml")));
  EXPECT_EQ(server.paths.size(), 6);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Your application Tarvelo is uptodate.");
}

// One text of the checker's messages in English and French.
struct Words {
  const char* english;
  const char* french;
  QString In(int lang) const { return QString::fromUtf8(lang == 1 ? french : english); }
};
const Words kResearchAt{"Research at:", "La recherche à l'adresse:"};
const Words kWarningTitle{"Warning !", "Attention !"};
const Words kNoAddress{
    "The update feed sent the check to no address (a redirect that names none); it was stopped.",
    "Le flux de mises à jour n'a renvoyé la vérification vers aucune adresse (une redirection "
    "qui n'en donne pas) ; elle a été arrêtée."};
const Words kTooLong{
    "The update feed sends the check to an address that is too long (%1 characters, more than "
    "%2); it was not followed: %3",
    "Le flux de mises à jour renvoie la vérification vers une adresse trop longue (%1 caractères, "
    "plus de %2) ; elle n'a pas été suivie : %3"};
const Words kUnreadable{
    "The update feed sends the check to an address too long to be read; it was not followed.",
    "Le flux de mises à jour renvoie la vérification vers une adresse trop longue pour être lue ; "
    "elle n'a pas été suivie."};

// How a message quotes an address: whole up to 200 characters, else its first 200 and
// an ellipsis.
QString Quote(const QString& address) {
  return address.size() <= 200 ? address : address.left(200) + QChar(0x2026);
}

// The message as read: the zero-width spaces that let an address wrap are not read.
QString Read(const platform::ShownMessage& m) {
  return QString(m.text).remove(QChar(0x200B));
}

// Shows the message as the program does and lays its text out in the box's label, as the
// label wraps it: no line may be wider than the label, or the box would cut it.
void ExpectWholeInItsBox(const platform::ShownMessage& m) {
  const std::unique_ptr<QMessageBox> box = platform::MakeMessageBox(m);
  box->show();
  QCoreApplication::processEvents();
  const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(label, nullptr);
  const int width = label->contentsRect().width();
  ASSERT_GT(width, 0);
  for (const QString& paragraph : label->text().split(u'\n')) {
    QTextLayout layout(paragraph, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      EXPECT_LE(line.naturalTextWidth(), width)
          << paragraph.mid(line.textStart(), line.textLength()).toStdString();
    }
    layout.endLayout();
  }
  box->hide();
}

// A loopback address of exactly `length` characters.
QString AddressOfLength(const LoopbackServer& server, qsizetype length) {
  const QString head = server.Url(QStringLiteral("/"));
  return head + QString(length - head.size(), u'a');
}

// A redirect that names no address, or one no feed could have, ends the check with a
// message that says which, in the language of the program, and quotes no more than the
// first 200 characters of an address; nothing after the redirect is asked for.
TEST_F(CheckerTest, RedirectWithoutAUsableAddressSaysWhy) {
  server.body = Feed({Item("Tarvelo 0.1", "0.1.0", "https://www.quorvane.example/", "S")});
  const QString long70k = AddressOfLength(server, 70000);
  struct Case {
    const char* name;
    std::optional<QString> location;   // none: the answer has no Location line
    QString says[2];                    // the message's last line, English and French
  };
  const Case cases[] = {
      {"no Location", std::nullopt, {kNoAddress.In(0), kNoAddress.In(1)}},
      {"empty Location", QString(), {kNoAddress.In(0), kNoAddress.In(1)}},
      {"blank Location", QStringLiteral(" \t "), {kNoAddress.In(0), kNoAddress.In(1)}},
      {"70,000 characters",
       long70k,
       {kTooLong.In(0).arg("70000", "8000", long70k.left(200) + QChar(0x2026)),
        kTooLong.In(1).arg("70000", "8000", long70k.left(200) + QChar(0x2026))}},
      {"8,001 characters",
       AddressOfLength(server, 8001),
       {kTooLong.In(0).arg("8001", "8000", Quote(AddressOfLength(server, 8001))),
        kTooLong.In(1).arg("8001", "8000", Quote(AddressOfLength(server, 8001)))}},
      // Well over the longest line the network layer reads (about 100 KB); every byte of
      // it is read one at a time, so no longer than it needs to be.
      {"256 KB", AddressOfLength(server, 256 << 10), {kUnreadable.In(0), kUnreadable.In(1)}},
  };
  for (int lang : {0, 1}) {
    SetLanguage(lang);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (lang ? " in French" : " in English"));
      server.redirects.clear();
      server.paths.clear();
      server.redirects[QStringLiteral("/appcast.xml")] = c.location;
      boxes.shown.clear();
      boxes.AnswerAllWith(platform::kMsgOk);
      Check(server.Url());
      EXPECT_TRUE(LogRows().isEmpty());
      // Only the feed is asked for (the network layer may ask twice for it after an
      // answer whose head it could not read), never the address of the redirect.
      EXPECT_FALSE(server.paths.isEmpty());
      EXPECT_EQ(server.paths.count("/appcast.xml"), server.paths.size())
          << server.paths.join(' ').left(300).toStdString();
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(Read(boxes.shown[0]),
                kResearchAt.In(lang) + "\n" + server.Url() + "\n" + c.says[lang]);
      EXPECT_EQ(boxes.shown[0].title, kWarningTitle.In(lang));
      ExpectWholeInItsBox(boxes.shown[0]);
    }
  }
}

// Every way a check can fail is told in the program's language, the network's failures
// as well as the checker's own: a French user never reads an English sentence.
TEST_F(CheckerTest, EveryFailureIsToldInTheProgramsLanguage) {
  const QByteArray feed = Feed({Item("Tarvelo 0.1", "0.1.0", "https://www.quorvane.example/", "S")});
  struct Case {
    const char* name;
    QByteArray body;
    QByteArray status;
    QString location;   // where /appcast.xml is sent, when it is
    bool loop;          // /appcast.xml sends the check back to itself
    bool closed;        // nothing listens at the feed's address
    const char* says[3];   // the message's last line in English, French and German
  };
  const QString elsewhere = QStringLiteral("http://192.0.2.1/appcast.xml");
  const Case cases[] = {
      {"too large", QByteArray(2 << 20, 'x'), "200 OK", {}, false, false,
       {"The update feed is too large (more than 1 MB); it was not read.",
        "Le flux de mises à jour est trop volumineux (plus de 1 Mo) ; il n'a pas été lu.",
        "Der Update-Feed ist zu groß (mehr als 1 MB); er wurde nicht gelesen."}},
      {"redirect not allowed", feed, "200 OK", elsewhere, false, false,
       {"The update feed sends the check to an address that is not allowed: %1",
        "Le flux de mises à jour renvoie la vérification vers une adresse qui n'est pas "
        "permise : %1",
        "Der Update-Feed leitet die Prüfung an eine nicht erlaubte Adresse weiter: %1"}},
      {"redirect loop", feed, "200 OK", {}, true, false,
       {"The update feed sent the check through too many redirects (more than 5); it was stopped.",
        "Le flux de mises à jour a fait passer la vérification par trop de redirections (plus "
        "de 5) ; elle a été arrêtée.",
        "Der Update-Feed hat die Prüfung über zu viele Umleitungen geschickt (mehr als 5); sie "
        "wurde abgebrochen."}},
      {"not a feed", "<html><body>Hello</body></html>", "200 OK", {}, false, false,
       {"The update feed is not an RSS document.",
        "Le flux de mises à jour n'est pas un document RSS.",
        "Der Update-Feed ist kein RSS-Dokument."}},
      {"empty", "", "200 OK", {}, false, false,
       {"The update feed is empty.", "Le flux de mises à jour est vide.",
        "Der Update-Feed ist leer."}},
      {"not found", feed, "404 Not Found", {}, false, false,
       {"The server answered 404 Not Found for %2", "Le serveur a répondu 404 Not Found pour %2",
        "Der Server antwortete 404 Not Found für %2"}},
      {"refused", feed, "200 OK", {}, false, true,
       {"The server 127.0.0.1 refused the connection.",
        "Le serveur 127.0.0.1 a refusé la connexion.",
        "Der Server 127.0.0.1 hat die Verbindung abgelehnt."}},
  };
  for (int lang : {0, 1, 2}) {
    SetLanguage(lang);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in language " + std::to_string(lang));
      server.body = c.body;
      server.status = c.status;
      server.redirects.clear();
      if (!c.location.isEmpty()) server.redirects[QStringLiteral("/appcast.xml")] = c.location;
      if (c.loop) server.redirects[QStringLiteral("/appcast.xml")] = server.Url();
      boxes.shown.clear();
      boxes.AnswerAllWith(platform::kMsgOk);
      const QString url = c.closed ? LoopbackServer::ClosedUrl() : server.Url();
      Check(url);
      ASSERT_EQ(boxes.shown.size(), 1u);
      const QStringList lines = Read(boxes.shown[0]).split(u'\n');
      EXPECT_EQ(lines.value(1), url);
      QString says = QString::fromUtf8(c.says[lang]);
      if (says.contains("%1")) says = says.arg(elsewhere);
      if (says.contains("%2")) says.replace("%2", url);
      EXPECT_EQ(lines.value(2), says);
    }
  }
}

// The longest address the checker follows: 8,000 characters.
TEST_F(CheckerTest, RedirectToAnAddressOf8000CharactersIsFollowed) {
  server.body = Feed({Item("Tarvelo 0.1", "0.1.0", "https://www.quorvane.example/", "S")});
  const QString address = AddressOfLength(server, 8000);
  server.redirects[QStringLiteral("/appcast.xml")] = address;
  boxes.AnswerAllWith(platform::kMsgOk);
  Check(server.Url());
  ASSERT_EQ(server.paths.size(), 2);
  EXPECT_EQ(server.paths[1].size(), 8000 - server.Url(QString()).size());
  EXPECT_EQ(Texts(boxes), QStringList{"Your application Tarvelo is uptodate."});
}

// Every address a message quotes, whoever made it long, is cut after 200 characters,
// and never inside a character.
TEST_F(CheckerTest, LongAddressesAreQuotedByTheirFirst200Characters) {
  const QByteArray feed = Feed({Item("Tarvelo 0.1", "0.1.0", "https://www.quorvane.example/", "S")});
  const QString elsewhere = QStringLiteral("https://www.quorvane.example/") + QString(3000, u'b');
  // A character outside the basic plane that would straddle the 200th position.
  const QString straddling = QStringLiteral("https://www.quorvane.example/") +
                             QString(199 - 29, u'c') + QString::fromUtf8("\xF0\x9F\x98\x80") +
                             QString(50, u'd');
  struct Case {
    const char* name;
    QString feedPath;    // the feed's own path
    QString location;    // where the feed sends the check; empty: nowhere
    QByteArray status;
    QString lastLine;    // the end of the message; empty: the network layer's own words
  };
  const QString longPath = QStringLiteral("/") + QString(500, u'f') + QStringLiteral(".xml");
  const Case cases[] = {
      {"3,000 characters elsewhere", "/appcast.xml", elsewhere, "200 OK",
       "The update feed sends the check to an address that is not allowed: " +
           elsewhere.left(200) + QChar(0x2026)},
      {"a character across the cut", "/appcast.xml", straddling, "200 OK",
       "The update feed sends the check to an address that is not allowed: " +
           straddling.left(199) + QChar(0x2026)},
      {"a feed of 500 characters not found", longPath, {}, "404 Not Found", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.body = feed;
    server.status = c.status;
    server.redirects.clear();
    if (!c.location.isEmpty()) server.redirects[c.feedPath] = c.location;
    boxes.shown.clear();
    boxes.AnswerAllWith(platform::kMsgOk);
    const QString url = server.Url(c.feedPath);
    Check(url);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const QString text = Read(boxes.shown[0]);
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Research at:");
    EXPECT_EQ(lines[1], Quote(url));
    if (!c.lastLine.isEmpty()) {
      EXPECT_EQ(lines[2], c.lastLine);
    } else {
      // The network layer's own words name the address too: quoted as well.
      EXPECT_TRUE(lines[2].contains(Quote(url))) << lines[2].toStdString();
    }
    const QString& longOne = c.location.isEmpty() ? url : c.location;
    EXPECT_FALSE(text.contains(longOne.left(201))) << lines[2].toStdString();
    ExpectWholeInItsBox(boxes.shown[0]);
  }
}

// A server that sends one byte every five seconds: the check still ends thirty seconds
// after it started, with a message, and a later check runs again. (The whole feed would
// take more than twenty minutes to come: a check that waited for it, or whose deadline began
// again with each byte, would not end within the test's wait.)
TEST_F(CheckerTest, DrippingServerIsStoppedAtTheDeadline) {
  server.body = Feed({Item("Tarvelo 0.1", "0.1.0", "https://www.quorvane.example/", "S")});
  server.dripMs = 5000;
  boxes.AnswerAllWith(platform::kMsgOk);
  QElapsedTimer clock;
  clock.start();
  Check(server.Url());
  // Not before the deadline (a busy machine only makes the check later, never earlier).
  EXPECT_GE(clock.elapsed(), 29000);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.contains("took longer than 30 seconds")) << boxes.shown[0].text.toStdString();
  server.dripMs = 0;
  boxes.shown.clear();
  Check(server.Url());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Your application Tarvelo is uptodate.");
}

TEST_F(CheckerTest, TwoChecksAppendToTheSameLog) {
  server.body = Feed({});
  boxes.AnswerAllWith(platform::kMsgOk);
  DropWindows();   // as before any language was applied
  Check(server.Url());
  Check(server.Url());
  EXPECT_EQ(LogRows(), (QStringList{"didFinishLoadingAppcast", "updaterDidNotFindUpdate",
                                    "didFinishLoadingAppcast", "updaterDidNotFindUpdate"}));
  // The window was made by the first line, hidden, with its design title.
  EXPECT_FALSE(WEventLog::Get()->isVisible());
  EXPECT_EQ(WEventLog::Get()->windowTitle(), "Eventlog");
}

// A newer version's page that nothing opens (no web browser) is named by its address,
// whole, in the program's language; a page that opens, or one not asked for, adds no
// message.
TEST_F(CheckerTest, DownloadPageThatNothingOpensIsNamed) {
  const QString page =
      QStringLiteral("https://www.quorvane.example/download/Tarvelo-99.1.0?from=update&lang=all");
  server.body = Feed({Item(
      "Next", "99.1.0",
      "https://www.quorvane.example/download/Tarvelo-99.1.0?from=update&amp;lang=all", "S")});
  bool opens = false;
  platform::hooks().openUrl = [&](const QString& url) {
    opened.push_back(url);
    return opens;
  };
  struct Case {
    int lang;
    const char* offer;
    const char* says;   // the message's first line
  };
  const Case cases[] = {
      {0, "There is a newer version (99.1.0) of Tarvelo. Do you wish to obtain the update ?",
       "No web browser could open the download page. Its address is:"},
      {1,
       "Il existe une version plus récente (99.1.0) de Tarvelo. Voulez-vous obtenir la mise à "
       "jour ?",
       "Aucun navigateur web n'a pu ouvrir la page de téléchargement. Son adresse est :"},
      {2, "Es gibt eine neuere Version (99.1.0) vonTarvelo. Möchten Sie das Update zu erhalten?",
       "Kein Webbrowser konnte die Download-Seite öffnen. Ihre Adresse lautet:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("language " + std::to_string(c.lang));
    SetLanguage(c.lang);
    const QString offer = QString::fromUtf8(c.offer);

    // Yes, and nothing opens the page: its address follows, on a line of its own.
    opens = false;
    opened.clear();
    boxes.shown.clear();
    boxes.Queue(platform::kMsgYes);
    boxes.Queue(platform::kMsgOk);
    Check(server.Url());
    EXPECT_EQ(opened, std::vector<QString>{page});
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, offer);
    EXPECT_EQ(boxes.shown[1].text, QString::fromUtf8(c.says) + "\n" + page);
    EXPECT_EQ(boxes.shown[1].code, platform::kMsgNote);
    EXPECT_EQ(boxes.shown[1].title, QString());
    ExpectWholeInItsBox(boxes.shown[1]);

    // Yes, and the page opens: nothing more is said.
    opens = true;
    opened.clear();
    boxes.shown.clear();
    boxes.Queue(platform::kMsgYes);
    Check(server.Url());
    EXPECT_EQ(opened, std::vector<QString>{page});
    EXPECT_EQ(Texts(boxes), QStringList{offer});

    // No: nothing is opened, nothing more is said.
    opens = false;
    opened.clear();
    boxes.shown.clear();
    boxes.Queue(platform::kMsgNo);
    Check(server.Url());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Texts(boxes), QStringList{offer});
  }
  EXPECT_TRUE(boxes.unanswered.empty());
}

TEST(CheckerVersions, FieldsCompareAsWholeNumbers) {
  struct Case {
    const char* candidate;
    const char* current;
    bool newer;
  };
  const Case cases[] = {{"1.10.0", "1.9.0", true}, {"1.0.1", "1.0.0", true}, {"1.0", "1.0.0", false},
                        {"1.0.0.1", "1.0.0", true}, {"2", "1.99.99", true}, {"1.0.0", "1.0.0", false},
                        {"0.9.9", "1.0.0", false},  {"1.2b.0", "1.2.0", false}};
  for (const Case& c : cases)
    EXPECT_EQ(SUUpdaterMBS::IsNewer(c.candidate, c.current), c.newer) << c.candidate << " > " << c.current;
}

TEST_F(CheckerTest, EventLogListFollowsTheWindowsSize) {
  WEventLog* w = WEventLog::Get();
  EXPECT_EQ(w->size(), QSize(500, 180));
  EXPECT_EQ(w->List->geometry(), QRect(20, 14, 460, 146));
  w->show();
  w->resize(800, 400);
  QCoreApplication::processEvents();
  EXPECT_EQ(w->List->geometry(), QRect(20, 14, 760, 366));
  w->resize(300, 100);   // not below its minimum size
  QCoreApplication::processEvents();
  EXPECT_EQ(w->List->geometry(), QRect(20, 14, 460, 146));
  w->hide();
}

}  // namespace
