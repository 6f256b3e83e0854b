// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QString>

class QWidget;

// The file-open dialog component: Qt's own chooser (the same on every desktop, and one that tests
// can drive), built on its first run as a child of its owner named "OpenDialog1". After an
// accepted choice it offers that file again on the next run.
class FileOpenDialog {
public:
    struct Settings {
        QString title;
        QString filter;        // as QFileDialog::setNameFilter takes it: "Wav Files (*.wav)"
        QString defaultSuffix; // added to a typed name that has none
        // AnyFile takes any name typed; ExistingFile only a file that is there.
        QFileDialog::FileMode mode;
    };

    // owner is the window the dialog is modal to and centred over; it must outlive every run.
    FileOpenDialog(QWidget* owner, Settings settings);
    ~FileOpenDialog();
    FileOpenDialog(const FileOpenDialog&) = delete;
    FileOpenDialog& operator=(const FileOpenDialog&) = delete;

    // Shows the dialog modally; returns whether the user accepted a file, whose full path
    // fileName() then is. A cancel leaves fileName() as it was.
    bool execute();
    QString fileName() const;

private:
    QWidget* owner;
    Settings settings;
    QString accepted;
    QPointer<QFileDialog> dialog; // a child of owner, so owner may delete it first
};
