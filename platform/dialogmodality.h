// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Keeps the notification area's icon and its menu answering while any dialog of the program
// runs. A dialog about to be shown modal to the whole application, as QDialog::exec() makes one
// that was given no modality of its own (Qt's own message boxes among them), is made modal to the
// window it belongs to and that window's owners alone: the program's forms wait for it, the icon
// (a window of no form) does not. Installed on the application object by TApplication.
class DialogModality : public QObject {
    Q_OBJECT
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
