/*
 * Drives the update dialog's wait for a web page: each time the window gains activation it resets
 * the bar, shows the abort button, starts the tick timer and fetches WebAdress, throwing its bytes
 * away. Progress signals move the bar; the end of the fetch or an error stops the timer, otherwise
 * the timer blinks the label and on its sixteenth tick asks whether to keep waiting. Every button
 * goes through Finish, which hides the dialog and cancels any fetch, so the dialog behind Get
 * outlives each search. The own-message flags keep the return from the dialog's own boxes from
 * starting a new search.
 */
#include "update/UpdateDlg.h"

#include <QEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <cmath>

#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "texts/LangTable.h"
#include "texts/SabirBasic.h"
#include "update/SparkleModule.h"
#include "update/UpdateGlobals.h"
#include "platform/Guard.h"

// Becomes null only when the dialog is deleted; Finish merely hides it, so Get keeps returning the
// same dialog and its IsOk.
QPointer<UpdateDlg> UpdateDlg::instance_;
// Shared by every dialog and read again at each activation, so a period set for tests reaches the
// next search.
int UpdateDlg::timerPeriod_ = 1000;

UpdateDlg::UpdateDlg() : QDialog(nullptr) {
  setObjectName(QStringLiteral("UpdateDlg"));
  // Set by the constructor, before the controls exist.
  MsgAlreadyPublished = false;
  MsgBAlreadyPublished = false;
  Layout();
  CreateControls();
}

UpdateDlg* UpdateDlg::Get() {
  if (!instance_) {
    instance_ = new UpdateDlg();
    // Needs the controls the constructor made: it fixes the buttons' and the bar's heights to
    // SabirBasic::PBHeight.
    instance_->Event_Open();
  }
  return instance_;
}

bool UpdateDlg::Exists() { return !instance_.isNull(); }

void UpdateDlg::Layout() {
  setWindowTitle(QStringLiteral("Checking update"));
  // No close button, and reject does nothing, so only the dialog's own buttons end it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  resize(576, 240);
}

void UpdateDlg::CreateControls() { _CreateControls0(); }

void UpdateDlg::_CreateControls0() {
  // Neither default nor auto-default, so Enter does not press one of these buttons.
  auto button = [this](const char* name, const char* caption, int left) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, 204, 80, 20);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
  };
  // The page fetcher replaces the hidden web view that stood first (20, 14, 536 x 139).
  PBNo = button("PBNo", "Non", 166);
  PBYes = button("PBYes", "Oui", 340);
  PBOk = button("PBOk", "Ok", 254);

  // A placeholder: each activation replaces it with StrWebPatient.
  STProgramIsUpdate = new QLabel(
      QStringLiteral("There is a newer version (10.21). Do you wish to get the update ?\""), this);
  STProgramIsUpdate->setObjectName(QStringLiteral("STProgramIsUpdate"));
  STProgramIsUpdate->setGeometry(20, 171, 536, 20);
  STProgramIsUpdate->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  STProgramIsUpdate->setAutoFillBackground(true);
  {
    QPalette p = STProgramIsUpdate->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    STProgramIsUpdate->setPalette(p);
  }

  ProgBarURL = new QProgressBar(this);
  ProgBarURL->setObjectName(QStringLiteral("ProgBarURL"));
  ProgBarURL->setGeometry(20, 203, 134, 20);
  ProgBarURL->setRange(0, 100);
  ProgBarURL->setValue(0);
  ProgBarURL->setVisible(false);

  PBAbort = button("PBAbort", "Abort", 476);
  PBAbort->setVisible(false);

  TimerUpdate = new QTimer(this);
  TimerUpdate->setObjectName(QStringLiteral("TimerUpdate"));
  // Set again at each activation, so this value only matters until the first one.
  TimerUpdate->setInterval(timerPeriod_);

  connect(PBNo, &QPushButton::clicked, this, platform::Guarded([this] { PBNo_Action(); }));
  connect(PBYes, &QPushButton::clicked, this, platform::Guarded([this] { PBYes_Action(); }));
  connect(PBOk, &QPushButton::clicked, this, platform::Guarded([this] { PBOk_Action(); }));
  connect(PBAbort, &QPushButton::clicked, this, platform::Guarded([this] { PBAbort_Action(); }));
  connect(TimerUpdate, &QTimer::timeout, this, platform::Guarded([this] { TimerUpdate_Action(); }));
}

void UpdateDlg::Event_Open() {
  PBAbort->setFixedHeight(SabirBasic::PBHeight);
  PBNo->setFixedHeight(SabirBasic::PBHeight);
  PBOk->setFixedHeight(SabirBasic::PBHeight);
  PBYes->setFixedHeight(SabirBasic::PBHeight);
  ProgBarURL->setFixedHeight(SabirBasic::PBHeight);
}

void UpdateDlg::Event_Activate() {
  // With the 576-pixel width the bar runs 536 pixels from x 20, and the 80-pixel Abort button sits
  // at (576 - 80) / 2 = 248, 5 pixels under the bar.
  ProgBarURL->move(20, 14);
  ProgBarURL->setFixedWidth(width() - 40);
  ProgBarURL->setValue(0);

  PBAbort->move(platform::ToInt32((width() - PBAbort->width()) / 2.0),
                ProgBarURL->y() + ProgBarURL->height() + 5);
  PBAbort->setVisible(true);

  STProgramIsUpdate->setVisible(false);
  // Set while hidden: the timer's ticks are what show it.
  STProgramIsUpdate->setText(SparkleModule::StrWebPatient);

  // Each activation gets the full fifteen blinks before the question.
  NumberOfTry = 0;

  TimerUpdate->setSingleShot(false);
  TimerUpdate->setInterval(timerPeriod_);
  TimerUpdate->start();

  // An empty WebAdress loads nothing, yet the timer still runs and the question still comes.
  LoadPage(WebAdress);
}

void UpdateDlg::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  // Only the moment the dialog becomes the active window counts; losing activation does nothing.
  if (e->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  if (inOwnMessage_) return;   // focus moving while one of its own boxes closes
  if (ownMessageClosed_) {
    // The window comes back to the front because one of its own message boxes closed:
    // that is not a new search.
    ownMessageClosed_ = false;
    return;
  }
  platform::AtEdge([this] { Event_Activate(); });
}

void UpdateDlg::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  // A dialog shown again after being hidden must treat its first activation as a new search.
  ownMessageClosed_ = false;
}

int UpdateDlg::OwnMessage(const QString& text, int code, const QString& title, bool textOnly) {
  inOwnMessage_ = true;
  const int answer = textOnly ? platform::MsgBox(text) : platform::MsgBox(text, code, title);
  inOwnMessage_ = false;
  // When the box took the focus away, the activation that gives it back is the box's.
  ownMessageClosed_ = isVisible() && !isActiveWindow();
  return answer;
}

void UpdateDlg::LoadPage(const QString& address) {
  // At most one fetch is live: a new load drops the one before it.
  CancelFetch();
  if (address.isEmpty()) return;   // nothing to load
  // Made once and owned by the dialog, then reused by every later load.
  if (!net_) net_ = new QNetworkAccessManager(this);
  // The page is only fetched to see whether it answers: it is never shown or run.
  QNetworkRequest request{QUrl(address)};
  // A transfer that receives nothing for 60 s ends with an error, which stops the search.
  request.setTransferTimeout(60000);
  // Redirects that would go from an https address to a plain http one are not followed.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = net_->get(request);
  reply_ = reply;
  // The page's bytes are not kept: only its progress and its end count.
  reply->setReadBufferSize(64 * 1024);
  // Bytes are skipped as they arrive; the 64 KiB read buffer bounds what the reply holds
  // meanwhile.
  connect(reply, &QNetworkReply::readyRead, this, [reply] { reply->skip(reply->bytesAvailable()); });
  connect(reply, &QNetworkReply::downloadProgress, this,
          [this, address](qint64 received, qint64 total) {
            // For example 512 of 2048 bytes gives 25; an unknown total gives -1, which the
            // progress handler ignores.
            const int32_t percent =
                total > 0 ? platform::ToInt32(std::min(100.0, received * 100.0 / total)) : -1;
            platform::AtEdge([&] { HTMLViewer1_DocumentProgressChanged(address, percent); });
          });
  connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
    // A later load may already have put another reply in reply_; only this reply's own entry is
    // cleared.
    if (reply_ == reply) reply_ = nullptr;
    reply->deleteLater();
    platform::AtEdge([&] {
      if (reply->error() != QNetworkReply::NoError) {
        HTMLViewer1_Error(int32_t(reply->error()), reply->errorString());
        return;
      }
      // The bar is filled to 100 before the completion stops the search, so a page that gave no
      // progress still ends full.
      HTMLViewer1_DocumentProgressChanged(address, 100);
      HTMLViewer1_DocumentComplete(address);
    });
  });
}

void UpdateDlg::StopSearch() {
  TimerUpdate->stop();
  STProgramIsUpdate->setVisible(false);
}

void UpdateDlg::HTMLViewer1_DocumentComplete(const QString&) {
  // The page answered: the search is over, so the time-out question must not come.
  StopSearch();
}

void UpdateDlg::HTMLViewer1_Error(int32_t, const QString& errorMessage) {
  OwnMessage(errorMessage, 0, QString(), true);
  NoError = false;
  // Nothing more will arrive: stop asking whether to go on waiting.
  StopSearch();
}

void UpdateDlg::HTMLViewer1_TitleChanged(const QString&) {}

void UpdateDlg::HTMLViewer1_DocumentProgressChanged(const QString&, int32_t percentageComplete) {
  // A negative percentage means the total size is unknown: the bar keeps its value.
  if (percentageComplete < 0) return;
  ProgBarURL->setValue(percentageComplete);
  ProgBarURL->repaint();
}

void UpdateDlg::Finish(bool ok) {
  IsOk = ok;
  TimerUpdate->stop();
  CancelFetch();
  hide();
}

void UpdateDlg::PBNo_Action() { Finish(false); }
void UpdateDlg::PBYes_Action() { Finish(true); }
void UpdateDlg::PBOk_Action() { Finish(false); }

void UpdateDlg::PBAbort_Action() { DoAbort(); }

// The dialog has no cancel button: Escape leaves it as it is, only its buttons close it.
void UpdateDlg::reject() {}

void UpdateDlg::DoAbort() { Finish(false); }

void UpdateDlg::CancelFetch() {
  // A fetch that ends after the dialog has gone must not report into it.
  if (!reply_) return;
  // Dropping the connections whose context is the dialog stops the finished and progress handlers
  // from running for the aborted reply.
  reply_->disconnect(this);
  reply_->abort();
  reply_->deleteLater();
  reply_ = nullptr;
}

void UpdateDlg::TimerUpdate_Action() {
  // Ticks 1 to 15 toggle the label, so it blinks; tick 16 stops the timer and asks.
  NumberOfTry = NumberOfTry + 1;
  if (NumberOfTry <= 15) {
    STProgramIsUpdate->setVisible(!STProgramIsUpdate->isVisibleTo(this));
  } else {
    TimerUpdate->stop();
    // Three lines: StrTheSearch, the address searched, then StrNotASuccess.
    const int answer =
        OwnMessage(SparkleModule::StrTheSearch + texts::EndOfLine() + WebAdress +
                       texts::EndOfLine() + SparkleModule::StrNotASuccess,
                   platform::kMsgYesNo, SabirBasic::Warning + QStringLiteral(" !"), false);
    // Yes restarts the count, giving another fifteen blinks before the next question; any other
    // answer aborts.
    if (answer == SabirBasic::YesPressed) {
      NumberOfTry = 0;
      TimerUpdate->start();
    } else {
      DoAbort();
    }
  }
}

bool UpdateDlg::IsVersionLessThan(const QString& first, const QString& second) {
  const QStringList a = first.split(u'.');
  const QStringList b = second.split(u'.');
  // Taken when both texts have three fields. For "10.21.5" against "10.3.0", w is 3, giving 10000
  // + 21 + 0.5 = 10021.5 against 10003, so the first is not less.
  if (std::min(a.size(), b.size()) == 3) {
    // One digit wider than the longer middle field, so the middle field can never reach the weight
    // of the first.
    const qsizetype w = std::max(a[1].size(), b[1].size()) + 1;
    const auto value = [w](const QStringList& f) {
      return platform::Val(f[0]) * std::pow(10.0, double(w)) + platform::Val(f[1]) +
             platform::Val(QStringLiteral("0.") + f[2]);
    };
    return value(a) < value(b);
  }
  // Only the first badly formed pair per dialog is reported; a second word answers "Not Found"
  // replies.
  if (!MsgAlreadyPublished) {
    if (second.contains(QLatin1String("Not Found")))
      OwnMessage(SparkleModule::StrDescriptionFile + texts::EndOfLine() +
                     SparkleModule::StrWasNotFound,
                 0, QString(), true);
    else
      OwnMessage(SparkleModule::StrVersionNumbers + " " + first + SparkleModule::StrOr + "\"" +
                     second + "\"" + SparkleModule::StrBadFormat,
                 0, QString(), true);
    MsgAlreadyPublished = true;
  }
  // A pair that cannot be compared counts as not older, and the up-to-date note is turned off.
  SparkleModule::AfficheSiUpToDate = false;
  return false;
}

void UpdateDlg::CheckVersion() {
  UpdateGlobals::SelfCheckVersion(QStringLiteral("UpdateDlg"), QStringLiteral("2.0.3"));
}

void UpdateDlg::SetTimerPeriodForTests(int ms) {
  timerPeriod_ = ms;
  // The live dialog's timer takes the period at once too.
  if (instance_) instance_->TimerUpdate->setInterval(ms);
}

// Null once the fetch has finished or been cancelled.
QNetworkReply* UpdateDlg::PendingFetch() const { return reply_; }
