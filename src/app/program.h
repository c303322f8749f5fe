// What the program sets up around its main window, once, before making it: the shared
// start of tarvelo and of the start-up benchmark, so that the benchmark times the program.
#pragma once

class QApplication;

namespace app {

// The built-in engine, the names the user's settings are kept under, Qt's own texts in
// Japanese, and workbook windows for the workbooks that are made visible.
void setUpProgram(QApplication& application);

}  // namespace app
