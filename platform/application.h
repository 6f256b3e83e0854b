// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs handler under the running program's error guard (dispatch); under another
    // application object (a test's plain one), as it is.
    static void guard(const std::function<void()>& handler);

private:
    ErrorDisplay& errorDisplay;
};

// A slot for a signal of the toolkit's widgets and actions: handler runs under the error guard
// where the signal is raised. An error that went on up to notify() would unwind through the
// toolkit's own frames, built without exception support: their locals would leak and their
// state be left half-changed.
template <typename Receiver> auto guarded(Receiver* receiver, void (Receiver::*handler)()) {
    return [receiver, handler] { TApplication::guard([&] { (receiver->*handler)(); }); };
}
