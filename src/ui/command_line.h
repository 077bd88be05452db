#pragma once
// What a start of the program asks for: documents to open or print, the
// program's own switches, and the diagnostics for pictures of the windows.
// A later start hands its arguments to the running program, which reads
// them the same way.

#include <QString>
#include <QStringList>

#include "app/startup_command_line.h"

namespace lawcrate {

struct LaunchRequest {
    QStringList documents;
    bool print = false; // --print DOC, or --print-to PRINTER DOC
    QString printer;
    StartupSwitches switches;
    bool help = false;
    QString helpText;
    QString error; // a command line the parser refused
    // Diagnostics.
    QString screenshot, view, hover;
    int nextPresses = 0;        // Next pressed in the interview before the picture
    bool quitWhenShown = false; // for timing the start-up
};

// arguments without the program's own name.
LaunchRequest ParseLaunchRequest(const QStringList& arguments);

} // namespace lawcrate
