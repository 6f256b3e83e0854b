// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowing/x11windowstate.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// _NET_WM_STATE client message actions.
constexpr std::uint32_t netWmStateRemove = 0;
constexpr std::uint32_t netWmStateAdd = 1;
// Source indication: a normal application.
constexpr std::uint32_t sourceApplication = 1;

// WM_HINTS: its flags and initial state, and the values used of them.
constexpr std::uint32_t wmHintsWords = 9;
// This is bit 1 of the flags word, value 2. The initial state word of the hints counts only while
// it is set.
constexpr std::uint32_t wmHintsStateFlag = 1u << 1;
constexpr std::uint32_t wmHintsNormalState = 1;
constexpr std::uint32_t wmHintsIconicState = 3;
// WM_STATE: the state the window manager keeps a window in.
constexpr std::uint32_t wmStateIconic = 3;

} // namespace

// The connection belongs to Qt and is only borrowed, so nothing here closes it. On other platforms
// it stays null, which every public method tests before it talks to the server.
X11WindowState::X11WindowState() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    connection = x11->connection();
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    wmState = internAtom("WM_STATE");
    netWmState = internAtom("_NET_WM_STATE");
    skipTaskbarState = internAtom("_NET_WM_STATE_SKIP_TASKBAR");
}

// Waits for the server's answer, one round trip per name. The 0 asks the server to create the atom
// if it does not exist yet; a failed request gives XCB_ATOM_NONE.
std::uint32_t X11WindowState::internAtom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const std::uint32_t atom = reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void X11WindowState::setSkipTaskbar(QWidget& window, bool skip) {
    // The created test has to come before winId(), which would otherwise create the native window
    // as a side effect.
    if (!connection || !window.testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());

    bool skipping = false;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, netWmState, XCB_ATOM_ATOM, 0, 1024),
        nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes and an atom takes four, so 12 bytes hold 3 atoms. A search that
        // ends at the end pointer found nothing.
        skipping = std::find(values, values + xcb_get_property_value_length(reply) / 4,
                             skipTaskbarState) != values + xcb_get_property_value_length(reply) / 4;
    }
    std::free(reply);
    // A window without the property counts as not skipping, so putting it back sends nothing.
    if (skipping == skip)
        return;

    // Only the window manager writes the state of a managed window; Qt reads it back as its
    // own window state, so the property itself is never touched here.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = netWmState;
    message.data.data32[0] = skip ? netWmStateAdd : netWmStateRemove;
    message.data.data32[1] = skipTaskbarState;
    // Word 2 stays 0 from the initialisation, which means that no second state changes with this
    // one.
    message.data.data32[3] = sourceApplication;
    // The message goes to the root window with the substructure masks, because that is where a
    // window manager listens for such requests.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // xcb buffers requests, so without the flush the message could wait until something else is
    // sent.
    xcb_flush(connection);
}

void X11WindowState::mapNormal(QWidget& window) {
    if (!connection || !window.testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, wmHintsWords),
        nullptr);
    // Only a complete property of 9 words, 36 bytes, is edited, since all nine are written back.
    if (reply && reply->format == 32 &&
        static_cast<std::uint32_t>(xcb_get_property_value_length(reply)) == wmHintsWords * 4) {
        std::uint32_t hints[wmHintsWords];
        std::memcpy(hints, xcb_get_property_value(reply), sizeof hints);
        // Word 0 holds the flags and word 2 the initial state. Flags of 3 with state 3 become
        // state 1, while the other eight words keep their values.
        if ((hints[0] & wmHintsStateFlag) && hints[2] == wmHintsIconicState) {
            hints[2] = wmHintsNormalState;
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS,
                                XCB_ATOM_WM_HINTS, 32, wmHintsWords, hints);
            xcb_flush(connection);
        }
    }
    std::free(reply);
}

bool X11WindowState::isIconic(QWidget& window) {
    if (!connection)
        return true;
    // Tested after the connection: without X11 the answer is true even for a window not yet
    // created.
    if (!window.testAttribute(Qt::WA_WState_Created))
        return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // WM_STATE is both the property's name and its type, hence the atom twice. Its first word is
    // the state, so one word is enough.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, wmState, wmState, 0, 1), nullptr);
    // A window without the property gives a reply of format 0 and so counts as not iconified.
    const bool iconic =
        reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4 &&
        *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) == wmStateIconic;
    std::free(reply);
    return iconic;
}
