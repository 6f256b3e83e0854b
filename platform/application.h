// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialogmodality.h"

#include <QApplication>

#include <functional>

class ErrorDisplay;

// The application object: the event loop, the program's title, and the one error display,
// which the guard around every handler (platform/guardedhandler.h) shows errors with.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv, ErrorDisplay& errorDisplay);
    ~TApplication() override;

    void setTitle(const QString& title);

    // Runs startUp, then the event loop until it ends. An error that escapes startUp is shown,
    // and told on the standard error stream too, for the log of a session whose clock is
    // missing; the program then ends. Returns the exit status, always 0.
    int run(const std::function<void()>& startUp);

    // Ends the program, as closing the main form does: every dialog running in a nested loop
    // closes as cancelled, the innermost first, so that each caller goes on as after a cancel and
    // returns; then the event loop ends, or does not start when start-up is still running.
    static void terminate();

    // The last net: every handler of the program runs inside its guard, so an error that comes
    // here has unwound through Qt's frames, a fault of the program. It is shown all the same,
    // and reported on the standard error stream as that fault.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorDisplay& errorDisplay;
    DialogModality dialogModality;
    bool terminated = false;
};
