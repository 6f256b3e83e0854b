// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogmodality.h"

#include "platform/guardedhandler.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

bool DialogModality::eventFilter(QObject* watched, QEvent* event) {
    // A widget's show event comes before its window is mapped, and the modality the window is
    // mapped with is what decides which windows wait.
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    runGuarded([&] {
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || window->windowModality() != Qt::ApplicationModal)
            return;
        window->setWindowModality(Qt::WindowModal);
        // The native window took its modality when exec() asked for a modal show, and a widget
        // that is modal already does not hand a new kind of modality on.
        if (QWindow* handle = window->windowHandle())
            handle->setModality(Qt::WindowModal);
    });
    return false;
}
