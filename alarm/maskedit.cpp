// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarm/maskedit.h"

#include "platform/guardedhandler.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

QString MaskEdit::fieldText() const {
    return displayText().replace(blankCharacter(), u' ');
}

void MaskEdit::setFieldText(const QString& text) {
    setText(QString(text).replace(u' ', blankCharacter()));
}

void MaskEdit::focusInEvent(QFocusEvent* event) {
    runGuarded([&] {
        QLineEdit::focusInEvent(event);
        // The press that gave the focus goes on to put the caret where it was: select after it.
        selectOnRelease = event->reason() == Qt::MouseFocusReason;
        // Back from its own context menu, whose command must see the selection the user made.
        if (!selectOnRelease && event->reason() != Qt::PopupFocusReason)
            selectAll();
    });
}

void MaskEdit::mouseReleaseEvent(QMouseEvent* event) {
    runGuarded([&] {
        QLineEdit::mouseReleaseEvent(event);
        if (std::exchange(selectOnRelease, false))
            selectAll();
    });
}

void MaskEdit::keyPressEvent(QKeyEvent* event) {
    runGuarded([&] {
        // A blank typed into the optional first position leaves it empty: the mask takes its own
        // blank character there, not a space.
        const QChar blank = blankCharacter();
        if (event->text() == u" " && blank != u' ') {
            QKeyEvent typed(event->type(), event->key(), event->modifiers(), QString(blank),
                            event->isAutoRepeat(), event->count());
            QLineEdit::keyPressEvent(&typed);
            event->setAccepted(typed.isAccepted());
            return;
        }
        QLineEdit::keyPressEvent(event);
    });
}

QChar MaskEdit::blankCharacter() const {
    // inputMask() names the blank after a ";" only when it is not the space.
    const QString mask = inputMask();
    return mask.contains(u';') ? mask.back() : QChar(u' ');
}
