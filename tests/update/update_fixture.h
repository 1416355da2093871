#pragma once
// What the update tests share: a fresh App and update module, the texts of one
// language, system services replaced by test hooks, and a loopback web server.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QListWidget>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/App.h"
#include "platform/MsgBox.h"
#include "platform/Seams.h"
#include "texts/SabirBasic.h"
#include "update/AboutDlg.h"
#include "update/SUUpdaterMBS.h"
#include "update/SparkleModule.h"
#include "update/UpdateDlg.h"
#include "update/WEventLog.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

// How long a test waits for a check or a page fetch to end before it gives up: far above
// what a busy machine needs, and above the checker's own 30-second deadline, so that a
// slow check still ends with the checker's own message rather than the test's limit.
inline constexpr int kNetworkWaitMs = 120000;

// Answers every request on 127.0.0.1 with one fixed response.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
          request_ += s->readAll();
          if (!request_.contains("\r\n\r\n")) return;
          ++requests;
          const QByteArray path = request_.mid(request_.indexOf(' ') + 1).split(' ').value(0);
          paths.push_back(QString::fromLatin1(path));
          request_.clear();
          const auto moved = redirects.find(QString::fromLatin1(path));
          if (moved != redirects.end()) {
            QByteArray head = "HTTP/1.1 302 Found\r\n";
            if (moved->second) head += "Location: " + moved->second->toUtf8() + "\r\n";
            s->write(head + "Content-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
          }
          QByteArray head = "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType + "\r\n";
          if (sendLength) head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
          s->write(head + "Connection: close\r\n\r\n");
          if (dripMs <= 0) {
            s->write(body);
            s->disconnectFromHost();
            return;
          }
          // One byte at a time, each after a pause.
          auto* drip = new QTimer(s);
          auto sent = std::make_shared<qsizetype>(0);
          QObject::connect(drip, &QTimer::timeout, s, [this, s, drip, sent] {
            if (*sent >= body.size()) {
              drip->stop();
              s->disconnectFromHost();
              return;
            }
            s->write(body.mid((*sent)++, 1));
          });
          drip->start(dripMs);
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  QString Url(const QString& path = QStringLiteral("/appcast.xml")) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
  }
  // An address on this machine where nothing listens.
  static QString ClosedUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(port);
  }

  QByteArray status = "200 OK";
  QByteArray contentType = "application/rss+xml";
  QByteArray body;
  bool sendLength = true;      // false: the body's end is told by closing the connection
  int dripMs = 0;              // above 0: the body comes one byte per this many ms
  // path -> Location of a 302 answer; none: the answer has no Location line at all
  std::map<QString, std::optional<QString>> redirects;
  int requests = 0;
  QStringList paths;           // the paths asked for, in order

 private:
  QTcpServer server_;
  QByteArray request_;
};

class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Only the loopback server is ever reached, and never through a proxy.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    App::ResetForTests();
    SparkleModule::ResetForTests();
    SabirBasic::ResetForTests();
    DropWindows();
    platform::hooks().networkConnected = [this] { return connected; };
    platform::hooks().openUrl = [this](const QString& url) {
      opened.push_back(url);
      return true;
    };
    platform::hooks().systemName = [] { return QStringLiteral("TestOS"); };
    platform::hooks().systemVersion = [] { return QStringLiteral("TestOS 7.1"); };
    platform::hooks().firstInterface = [] {
      return std::optional<platform::NetworkInterfaceInfo>(
          platform::NetworkInterfaceInfo{"10.1.2.3", "AA:BB:CC:DD:EE:FF", "255.255.255.0"});
    };
    platform::hooks().showModal = [](QDialog*) { return 0; };
    SparkleModule::SetFrameworkFolderForTests(platform::FolderItem(dir.path()).Child("Sparkle.framework"));
  }
  void TearDown() override {
    SparkleModule::ResetForTests();
    DropWindows();
    App::ResetForTests();
  }

  static void DropWindows() {
    if (AboutDlg::Exists()) delete AboutDlg::Get();
    if (UpdateDlg::Exists()) delete UpdateDlg::Get();
    if (WEventLog::Exists()) delete WEventLog::Get();
  }
  static void SetLanguage(int32_t langage) {
    SabirBasic::Langage = langage;
    SabirBasic::SetLangage();
  }
  // Puts an update-settings file naming `feed` into the checker's folder.
  void WriteSettings(const QString& feed) {
    QDir(dir.path()).mkpath("Sparkle.framework");
    QFile f(dir.path() + "/Sparkle.framework/UpdateSettings.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("# test settings\nFeedURL=" + feed.toUtf8() + "\n");
  }
  static QStringList LogRows() {
    QStringList rows;
    if (!WEventLog::Exists()) return rows;
    QListWidget* list = WEventLog::Get()->List;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
  }
  static QStringList Texts(const platform::MsgBoxRecorder& r) {
    QStringList t;
    for (const auto& m : r.shown) t << m.text;
    return t;
  }

  platform::ScopedHooks hooks;
  QTemporaryDir dir;
  bool connected = true;
  std::vector<QString> opened;
};
