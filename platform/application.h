// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

#include <functional>

class ErrorDisplay;
class Exception;

// The application object: the event loop, the program's title, and the one place where an
// Exception escaping any event handler is caught and shown, after which the program goes on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv, ErrorDisplay& errorDisplay);

    void setTitle(const QString& title);
    void showException(const Exception& error);

    // Runs an event handler the way events are dispatched: an Exception that escapes it is
    // shown, and the caller goes on.
    void dispatch(const std::function<void()>& handler);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorDisplay& errorDisplay;
};
