// The floor of a program's launch on a display: a bare Qt program that shows a main window
// with a menu bar and a line of text, then waits to be ended. bench_program_launch starts
// it as it starts the program.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Launch floor"));
  for (const char* menu : {"&File", "&Edit", "&View", "&Help"}) window.menuBar()->addMenu(QString::fromLatin1(menu));
  window.setCentralWidget(new QLabel(QStringLiteral("Ready")));
  window.resize(1200, 800);
  window.show();
  return app.exec();
}
