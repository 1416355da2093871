#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("Tarvelo"));
  w.resize(800, 600);
  w.show();
  return qapp.exec();
}
