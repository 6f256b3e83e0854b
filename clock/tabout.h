// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

class QKeyEvent;

namespace Ui {
class TAbout;
}

// The About box: who the program was made for and by whom. Its OK button (or Enter) closes
// it, as does the close box; it has no cancel button, so Escape does not.
class TAbout : public QDialog {
    Q_OBJECT
public:
    explicit TAbout(QWidget* parent = nullptr);
    ~TAbout() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TAbout> ui;
};
