#pragma once
// The program's application object. Errors are caught where they arise: every event
// handler of the program catches at its own edge (platform/Guard.h), so nothing is
// thrown through the event dispatch. This object gives those messages their title.
#include <QApplication>
#include <QString>

class TarveloApplication : public QApplication {
  Q_OBJECT
 public:
  TarveloApplication(int& argc, char** argv);
  ~TarveloApplication() override;

  // False when the system refused the threads the drawing needs (platform/DrawingThreads.h):
  // the program must not start then.
  bool CanDraw() const { return drawingThreads_ > 0; }

  // The message of an error that ended a handler: stop icon, the error's text, the
  // localized word for warning as the title.
  static void ReportEscapedError(const QString& text);

 private:
  int drawingThreads_ = 0;
};
