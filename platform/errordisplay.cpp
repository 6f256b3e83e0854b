// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errordisplay.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <exception>

void MessageBoxErrorDisplay::showError(std::string_view message) noexcept {
    try {
        QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
        // Some messages (a library's among them) bring their own.
        if (!text.endsWith('.'))
            text += '.';
        QWidget* owner = QApplication::activeModalWidget();
        if (!owner)
            owner = mainForm;
        // Modal, as every dialog of the program, to its owner and the windows that one belongs
        // to (DialogModality).
        QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text,
                        QMessageBox::Ok, owner);
        box.exec();
    } catch (const std::exception&) {
        writeErrorLine({}, message);
    }
}

void MessageBoxErrorDisplay::setMainForm(QWidget* form) {
    mainForm = form;
}

void writeErrorLine(std::string_view context, std::string_view message) noexcept {
    std::fprintf(stderr, "tolvane: %.*s%.*s\n", static_cast<int>(context.size()), context.data(),
                 static_cast<int>(message.size()), message.data());
}
