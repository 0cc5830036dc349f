// The application object: start-up, the main window's run, and the end of the program.
#pragma once

#include <QApplication>
#include <QString>

namespace app {

class CConverterApp {
 public:
  CConverterApp(int& argc, char** argv);
  // Runs the main window until it ends; returns the process's exit status.
  int Run();

 private:
  QApplication application_;
  QString disc_argument_;  // a DVD folder given on the command line
};

}  // namespace app
