// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogmodality.h"

#include <QEvent>
#include <QWidget>

bool DialogModality::eventFilter(QObject* watched, QEvent* event) {
    // A widget's show event comes before its window is mapped, and the modality the window is
    // mapped with is what decides which windows wait.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window->windowModality() == Qt::ApplicationModal)
            window->setWindowModality(Qt::WindowModal);
    }
    return false;
}
