// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/tabout.h"

#include "platform/builtwhenshown.h"
#include "platform/buttonglyphs.h"
#include "platform/fonts.h"
#include "platform/guardedhandler.h"
#include "ui_tabout.h"

#include <QKeyEvent>

TAbout::TAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("About"));
    // Framed like any other form, not as a dialog: window managers give a dialog neither a
    // minimise nor a maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
}

TAbout::~TAbout() = default;

bool TAbout::event(QEvent* event) {
    return buildWhenShown(*event, ui != nullptr, [this] { buildControls(); }) ||
           QDialog::event(event);
}

void TAbout::buildControls() {
    ui = std::make_unique<Ui::TAbout>();
    ui->setupUi(this);
    setFont(Fonts::msSansSerif(11));
    // Character heights in pixels; Label5 keeps the window's font.
    const struct {
        QLabel* label;
        int pixelHeight;
    } labelFonts[] = {{ui->Label1, 20}, {ui->Label2, 33}, {ui->Label3, 20}, {ui->Label4, 25}};
    for (const auto& [label, pixelHeight] : labelFonts)
        label->setFont(Fonts::msSansSerif(pixelHeight));
    move(268, 155);

    ui->BitBtn1->setIcon(ButtonGlyphs::ok());
    connectGuarded(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TAbout::keyPressEvent(QKeyEvent* event) {
    // QDialog takes Escape for its cancel button, which this box does not have.
    runGuarded([&] {
        if (event->matches(QKeySequence::Cancel))
            return event->accept();
        QDialog::keyPressEvent(event);
    });
}
