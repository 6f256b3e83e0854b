// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// A line edit with an input mask that behaves as the masked edit the alarm dialog was laid out
// for: whenever it gets the focus (its window shown, Tab, a click) it selects its whole text,
// so typing starts at the first position and replaces what is there. A position not yet filled
// shows the mask's blank character ("_"), and reads as a blank in fieldText().
class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // One character per position of the mask, a blank in each empty one: "  :  ", "07:30".
    QString fieldText() const;
    // Puts a text read by fieldText() into the field through the mask.
    void setFieldText(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QChar blankCharacter() const;

    bool selectOnRelease = false;
};
