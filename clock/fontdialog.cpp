// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/fontdialog.h"

#include "clock/fontdialogwindow.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

FontChoice initialChoice() {
    QFont font(QStringLiteral("MS Sans Serif"));
    // In pixels because the window reads pixelSize(): 11 shows as 8 points, which convert back to
    // 11.
    font.setPixelSize(11);
    return {font, QGuiApplication::palette().color(QPalette::WindowText)};
}

} // namespace

FontDialog::FontDialog(QWidget* owner) : owner(owner), choice(initialChoice()) {}

FontDialog::~FontDialog() {
    // Null when owner has already deleted the window, and the delete then does nothing.
    delete window;
}

bool FontDialog::execute() {
    if (!window)
        window = new FontDialogWindow(owner);
    // Needed on every run, as the reused window still holds the edits of a cancelled one.
    window->setChoice(choice);
    if (window->exec() != QDialog::Accepted)
        return false;
    choice = window->choice();
    return true;
}

const FontChoice& FontDialog::font() const {
    return choice;
}
