// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/errordisplay.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxErrorDisplay::showError(std::string_view message) {
    QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    // Some messages (a library's among them) bring their own.
    if (!text.endsWith('.'))
        text += '.';
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
