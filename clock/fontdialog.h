// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock/fontchoice.h"

#include <QPointer>

class FontDialogWindow;
class QWidget;

// The font dialog component: keeps the font the user last accepted and offers it again on the
// next run. Its window, titled "Font", is built on the first run only.
class FontDialog {
public:
    // owner is the window the dialog is modal to and centred over; it must outlive every run.
    explicit FontDialog(QWidget* owner);
    ~FontDialog();
    FontDialog(const FontDialog&) = delete;
    FontDialog& operator=(const FontDialog&) = delete;

    // Shows the dialog modally, starting from font(); returns whether the user accepted. On
    // acceptance font() becomes the user's choice; a cancel leaves it as it was.
    bool execute();

    // The last accepted choice; before any, the dialog's own font: "MS Sans Serif", 11 pixels,
    // regular, in the window-text colour.
    const FontChoice& font() const;

private:
    QWidget* owner;
    FontChoice choice;
    QPointer<FontDialogWindow> window; // a child of owner, so owner may delete it first
};
