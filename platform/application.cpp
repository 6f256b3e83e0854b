// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "errordisplay.h"
#include "exception.h"

TApplication::TApplication(int& argc, char** argv, ErrorDisplay& errorDisplay)
    : QApplication(argc, argv), errorDisplay(errorDisplay) {}

void TApplication::setTitle(const QString& title) {
    // Not the display name: Qt would add that to every window's caption.
    setApplicationName(title);
}

void TApplication::showException(const Exception& error) {
    errorDisplay.showError(error.what());
}

void TApplication::dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& error) {
        showException(error);
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = true;
    dispatch([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
