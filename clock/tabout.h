// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

class QKeyEvent;

namespace Ui {
class TAbout;
}

// The About box: who the program was made for and by whom. Its OK button (or Enter) closes
// it, as does the close box; it has no cancel button, so Escape does not. Its labels and button
// are built when it is first shown or polished.
class TAbout : public QDialog {
    Q_OBJECT
public:
    explicit TAbout(QWidget* parent = nullptr);
    ~TAbout() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();

    std::unique_ptr<Ui::TAbout> ui; // null until the box is first shown or polished
};
