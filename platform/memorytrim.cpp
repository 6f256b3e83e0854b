// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memorytrim.h"

#include "platform/guardedhandler.h"

#include <QEvent>
#include <QPixmapCache>
#include <QWidget>

#include <malloc.h>

MemoryTrim::MemoryTrim() {
    pending.setSingleShot(true);
    pending.setInterval(0);
    connectGuarded(&pending, &QTimer::timeout, this, [] {
        // Styles keep pictures drawn for a form here; a hidden program draws none.
        QPixmapCache::clear();
        malloc_trim(0);
    });
    pending.start();
}

void MemoryTrim::watch(QWidget& form) {
    form.installEventFilter(this);
}

bool MemoryTrim::eventFilter(QObject* watched, QEvent* event) {
    runGuarded([&] {
        if (event->type() == QEvent::Hide)
            pending.start();
    });
    return QObject::eventFilter(watched, event);
}
