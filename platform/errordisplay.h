// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

#include <string_view>

// The standard error display: tells the user about an error that ended a command.
class ErrorDisplay {
public:
    virtual ~ErrorDisplay() = default;
    // Shows message (without its closing full stop, which the display adds) and returns when
    // the user has acknowledged it.
    virtual void showError(std::string_view message) = 0;
};

// A message box titled with the application's name, with the stop icon and one OK button. It is
// modal to the program's forms (the notification area's icon goes on answering): shown over the
// dialog in front, or over the main form when no dialog is open, hidden or not.
class MessageBoxErrorDisplay final : public ErrorDisplay {
public:
    void showError(std::string_view message) override;
    // The form the boxes belong to when no dialog is open; none until it is set.
    void setMainForm(QWidget* form);

private:
    QPointer<QWidget> mainForm;
};
