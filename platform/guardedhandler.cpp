// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/guardedhandler.h"

#include "platform/errordisplay.h"

#include <new>

namespace {
ErrorDisplay* guardDisplay = nullptr;
} // namespace

void setGuardErrorDisplay(ErrorDisplay* display) noexcept {
    guardDisplay = display;
}

std::string_view errorMessage(const std::exception& error) noexcept {
    // The program's Exception is a std::exception too, and says what went wrong in what(); so
    // does the library's, but for a failed allocation.
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return "Out of memory";
    return error.what();
}

void showGuardedError(const std::exception& error) noexcept {
    const std::string_view message = errorMessage(error);
    // next: the one error display, MessageBoxErrorDisplay::showError in the program.
    if (guardDisplay)
        guardDisplay->showError(message);
    else
        writeErrorLine({}, message);
}
