// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The standard error display: tells the user about an error that ended a command.
class ErrorDisplay {
public:
    virtual ~ErrorDisplay() = default;
    // Shows message, with a closing full stop added where it has none, and returns when the
    // user has acknowledged it.
    virtual void showError(std::string_view message) = 0;
};

// A message box modal to the application, titled with the application's name, with the stop
// icon and one OK button.
class MessageBoxErrorDisplay final : public ErrorDisplay {
public:
    void showError(std::string_view message) override;
};
