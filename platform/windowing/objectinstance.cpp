// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowing/objectinstance.h"

// Wraps a message method in a window procedure that holds it only weakly, leaving the instance its
// lasting owner.
ObjectInstance::ObjectInstance(WindowMethod method)
    : method(std::make_shared<WindowMethod>(std::move(method))) {}

WindowProc ObjectInstance::procedure() const {
    return [bound = std::weak_ptr<WindowMethod>(method)](WindowHandle, unsigned msg, WParam wParam,
                                                         LParam lParam) -> LResult {
        // The lock keeps the method alive until the call returns, even if the handler destroys
        // this instance by deallocating its own window.
        const std::shared_ptr<WindowMethod> target = bound.lock();
        if (!target)
            return 0;
        TMessage message{msg, wParam, lParam, 0};
        // next: the object's method, such as TTrayIcon::MessageWndProc or OwnerWndProc.
        (*target)(message);
        return message.result;
    };
}
