// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

// Hands back to the system the heap that building or showing a form used and freed: glibc keeps
// freed memory for the next allocation, and a program that idles hidden for hours makes few.
// It trims once the event loop has started (start-up's work is done by then) and whenever a
// watched form, or a window of its own (a dialog, a menu), has been hidden, after the events
// queued with the hiding.
class MemoryTrim : public QObject {
    Q_OBJECT
public:
    MemoryTrim();

    void watch(QWidget& form);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer pending;
};
