// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application.h"

#include "platform/errordisplay.h"

#include <exception>
#include <new>

TApplication::TApplication(int& argc, char** argv, ErrorDisplay& errorDisplay)
    : QApplication(argc, argv), errorDisplay(errorDisplay) {}

void TApplication::setTitle(const QString& title) {
    // Not the display name: Qt would add that to every window's caption.
    setApplicationName(title);
}

void TApplication::dispatch(const std::function<void()>& handler) {
    // The program's Exception is a std::exception too, and says what went wrong in what(); so
    // does the library's, but for a failed allocation, whose what() names only its type.
    try {
        handler();
    } catch (const std::bad_alloc&) {
        errorDisplay.showError("Out of memory");
    } catch (const std::exception& error) {
        errorDisplay.showError(error.what());
    }
}

int TApplication::run(const std::function<void()>& startUp) {
    dispatch([&] {
        startUp();
        exec();
    });
    return 0;
}

void TApplication::guard(const std::function<void()>& handler) {
    if (auto* application = qobject_cast<TApplication*>(instance()))
        application->dispatch(handler);
    else
        handler();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = true;
    dispatch([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
