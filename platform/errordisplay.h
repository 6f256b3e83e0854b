// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

#include <string_view>

// The standard error display: tells the user about an error that ended a command.
class ErrorDisplay {
public:
    virtual ~ErrorDisplay() = default;
    // Shows message, with a closing full stop added where it has none, and returns when the
    // user has acknowledged it. It is the end of every error's way, so it throws nothing.
    virtual void showError(std::string_view message) noexcept = 0;
};

// A message box titled with the application's name, with the stop icon and one OK button. It is
// modal to the program's forms (the notification area's icon goes on answering): shown over the
// dialog in front, or over the main form when no dialog is open, hidden or not. When the box
// cannot be shown (out of memory), the message goes to the standard error stream instead.
class MessageBoxErrorDisplay final : public ErrorDisplay {
public:
    void showError(std::string_view message) noexcept override;
    // The form the boxes belong to when no dialog is open; none until it is set.
    void setMainForm(QWidget* form);

private:
    QPointer<QWidget> mainForm;
};

// Writes one line on the standard error stream: "tolvane: ", context, then message; for the
// log of a session, or where no box can be shown.
void writeErrorLine(std::string_view context, std::string_view message) noexcept;
