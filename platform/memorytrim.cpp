// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memorytrim.h"

#include "platform/guardedhandler.h"

#include <QChildEvent>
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
        if (event->type() == QEvent::Hide) {
            pending.start();
        } else if (event->type() == QEvent::ChildPolished) {
            // A dialog or menu a form builds on first use is a window of its own, and what
            // showing it allocated and freed is handed back once it is hidden, as for the form.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow())
                child->installEventFilter(this);
        }
    });
    return QObject::eventFilter(watched, event);
}
