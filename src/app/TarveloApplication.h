#pragma once
// The program's application object: every event is delivered under a guard, so that
// an error escaping an event handler (a button, a mouse event, a timer, a paint) is
// shown to the user as a message and the program goes on instead of ending.
#include <QApplication>
#include <QString>
#include <exception>

class TarveloApplication : public QApplication {
  Q_OBJECT
 public:
  TarveloApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Runs `deliver` (an event's delivery, answering whether it was handled). An
  // exception escaping it is shown by ReportEscapedError and the event counts as not
  // handled. notify() delivers every event through here.
  template <class Deliver>
  static bool Guarded(Deliver&& deliver) {
    try {
      return deliver();
    } catch (const std::exception& e) {
      ReportEscapedError(QString::fromUtf8(e.what()));
    } catch (...) {
      ReportEscapedError(QStringLiteral("Unexpected error"));
    }
    return false;
  }

  // The message of an error that no handler caught: stop icon, the error's text, the
  // localized word for warning as the title.
  static void ReportEscapedError(const QString& text);
};
