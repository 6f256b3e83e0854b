// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QObject>

#include <exception>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

class ErrorDisplay;

// Wherever Qt hands control to the program (a signal's handler, an event override, a timer, a
// queued call), the handler runs inside this guard: an error that escapes it (the program's
// Exception, or any other std::exception) is shown by the one error display, the rest of the
// handler is skipped and the program goes on. Qt is built without exception support, so an
// error unwinding through its frames would skip their clean-up (a button left pressed, a
// timer's state half changed): none of ours may reach them.

// The error display the guard shows errors with; the application object sets its own for its
// lifetime. Without one, errors go to the standard error stream.
void setGuardErrorDisplay(ErrorDisplay* display) noexcept;

// What the user is told of error: what it says; for a failed allocation, whose what() names
// only its type, what that means.
std::string_view errorMessage(const std::exception& error) noexcept;

// Shows error with the guard's error display.
void showGuardedError(const std::exception& error) noexcept;

// Runs handler inside the guard; returns whether it ran to its end. An error of any other kind
// than std::exception (the program raises none) ends the program here, at the boundary.
template <typename Handler> bool runGuarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception& error) {
        showGuardedError(error);
        return false;
    }
}

namespace guardedhandler_detail {

// Calls handler (on receiver, for a member function) with the signal's arguments, or with none
// when it takes none: a handler need not take what the signal tells.
template <typename Receiver, typename Handler, typename... Arguments>
void call(Receiver* receiver, Handler& handler, const Arguments&... arguments) {
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        if constexpr (std::is_invocable_v<Handler&, Receiver*, const Arguments&...>)
            std::invoke(handler, receiver, arguments...);
        else
            std::invoke(handler, receiver);
    } else if constexpr (std::is_invocable_v<Handler&, const Arguments&...>) {
        std::invoke(handler, arguments...);
    } else {
        std::invoke(handler);
    }
}

} // namespace guardedhandler_detail

// The only way the program connects a handler to a Qt signal: handler (a member function of
// context, or any callable) runs inside the guard, and the connection ends with context.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, Receiver* context,
                                       Handler handler,
                                       Qt::ConnectionType type = Qt::AutoConnection) {
    return QObject::connect(
        sender, signal, context,
        [context, handler](const auto&... arguments) mutable {
            // next: the handler; an error it throws ends here, at showGuardedError.
            runGuarded([&] { guardedhandler_detail::call(context, handler, arguments...); });
        },
        type);
}

// The only way the program queues a call: handler runs inside the guard from the event loop,
// behind what is queued already, unless context has gone by then.
template <typename Handler> void queueGuarded(QObject* context, Handler handler) {
    QMetaObject::invokeMethod(
        context, [handler = std::move(handler)]() mutable { runGuarded(handler); },
        Qt::QueuedConnection);
}
