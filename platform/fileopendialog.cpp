// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fileopendialog.h"

#include <QCompleter>
#include <QLineEdit>

#include <utility>

FileOpenDialog::FileOpenDialog(QWidget* owner, Settings settings)
    : owner(owner), settings(std::move(settings)) {}

FileOpenDialog::~FileOpenDialog() {
    delete dialog;
}

bool FileOpenDialog::execute() {
    if (!dialog) {
        // Built on first use: the program idles hidden most of its life and seldom needs it.
        dialog = new QFileDialog(owner, settings.title);
        dialog->setObjectName(QStringLiteral("OpenDialog1"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(settings.mode);
        dialog->setNameFilter(settings.filter);
        dialog->setDefaultSuffix(settings.defaultSuffix);
    }
    if (!accepted.isEmpty())
        dialog->selectFile(accepted);
    // The name field's completer lists a folder once it has been read, which can be after the
    // dialog has closed: its list would then pop up alone on the desktop, taking the next click.
    // It is attached to the field only while the dialog runs.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name)
        name->setCompleter(dialog->findChild<QCompleter*>());
    const bool confirmed =
        dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    if (name)
        name->setCompleter(nullptr);
    if (confirmed)
        accepted = dialog->selectedFiles().constFirst();
    return confirmed;
}

QString FileOpenDialog::fileName() const {
    return accepted;
}
