#ifndef PROGRAMSTART_H
#define PROGRAMSTART_H

#include <functional>

class FormMain;

// The panel as the program runs it: the program folder as working directory, the style, the
// settings file and the record database, then the main window until the event loop ends; the
// record database closes after the window, whose destructor stops a device side still running.
// `shown` runs once the window is shown, before the event loop. Returns the loop's exit code.
int runPanel(const std::function<void(FormMain &)> &shown = {});

#endif // PROGRAMSTART_H
