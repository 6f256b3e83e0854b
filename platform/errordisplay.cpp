// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errordisplay.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxErrorDisplay::showError(std::string_view message) {
    const QString text =
        QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())) + '.';
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = mainForm;
    // Modal, as every dialog of the program, to its owner and the windows that one belongs to
    // (DialogModality).
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                    owner);
    box.exec();
}

void MessageBoxErrorDisplay::setMainForm(QWidget* form) {
    mainForm = form;
}
