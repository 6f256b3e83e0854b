// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/formwindow.h"

class QWidget;
class QtWindowSystem;

// A Qt form as the owner of a component: its handle from the window system, its minimised state
// as set with setWindowState (also before the form is first shown).
class QtFormWindow final : public FormWindow {
public:
    QtFormWindow(QWidget& form, QtWindowSystem& windows);

    WindowHandle handle() override;
    bool isMinimized() override;

private:
    QWidget& form;
    QtWindowSystem& windows;
};
