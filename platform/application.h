// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialogmodality.h"

#include <QApplication>

#include <functional>

class ErrorDisplay;

// The application object: the event loop, the program's title, and the one place where an
// error escaping any event handler is caught and shown, after which the program goes on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv, ErrorDisplay& errorDisplay);

    void setTitle(const QString& title);

    // Runs an event handler the way events are dispatched: an error (the program's Exception,
    // or any other std::exception) that escapes it is shown, and the caller goes on.
    void dispatch(const std::function<void()>& handler);

    // Runs startUp, then the event loop until it ends, inside the start-up guard: an error that
    // escapes either is shown, and the program ends. Returns the exit status, always 0.
    int run(const std::function<void()>& startUp);

    // Ends the program, as closing the main form does: every dialog running in a nested loop
    // closes as cancelled, the innermost first, so that each caller goes on as after a cancel and
    // returns; then the event loop ends, or does not start when start-up is still running.
    static void terminate();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorDisplay& errorDisplay;
    DialogModality dialogModality;
    bool terminated = false;
};
