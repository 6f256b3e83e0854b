// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock/fontchoice.h"

#include <QDialog>

#include <memory>

namespace Ui {
class FontDialogWindow;
}

// The font dialog's window: face, style, size in points, strike-out, underline and one of the
// sixteen standard colours, with a sample of the result.
class FontDialogWindow : public QDialog {
    Q_OBJECT
public:
    explicit FontDialogWindow(QWidget* parent);
    ~FontDialogWindow() override;

    // Sets every control from choice.
    void setChoice(const FontChoice& choice);
    // What the controls hold now.
    FontChoice choice() const;

private:
    void selectColour(const QColor& colour);
    void refresh();

    std::unique_ptr<Ui::FontDialogWindow> ui;
    int standardColours = 0; // the colour list's items past these hold a colour set from outside
};
