// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowing/x11trayselection.h"

#include "platform/exception.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>

namespace {

// A reply of xcb, which the caller frees.
template <typename Reply> std::unique_ptr<Reply, decltype(&std::free)> adopt(Reply* reply) {
    return {reply, &std::free};
}

// The screen Qt takes as its primary one: the default screen of the display it was given.
int defaultScreen() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        return 0;
    std::free(host);
    return screen;
}

xcb_window_t rootWindow(xcb_connection_t* connection, int screen) {
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skip = screen; skip > 0 && roots.rem > 1; --skip)
        xcb_screen_next(&roots);
    return roots.data->root;
}

} // namespace

X11TraySelection::X11TraySelection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        throw Exception("The notification area can only be followed on X11.");
    connection = x11->connection();

    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        throw Exception("The X server lacks the XFixes extension, which is needed to follow "
                        "the notification area.");
    const int screen = defaultScreen();
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
    // Both asked before either answer is awaited: one round trip to the server at start.
    // The server keeps the version a client asked for last and refuses requests of later
    // ones: this is the version Qt asks for on the same connection.
    const xcb_xfixes_query_version_cookie_t asked =
        xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION);
    const xcb_intern_atom_cookie_t named =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.constData());
    const auto version = adopt(xcb_xfixes_query_version_reply(connection, asked, nullptr));
    const auto atom = adopt(xcb_intern_atom_reply(connection, named, nullptr));
    if (!version)
        throw Exception("The X server's XFixes extension did not answer.");
    if (!atom)
        throw Exception("The X server did not name the notification area's selection.");
    selectionNotify = static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    selection = atom->atom;

    window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, rootWindow(connection, screen), 0,
                      0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_xfixes_select_selection_input(connection, window, selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // Asked once the events are selected, so that no change can fall in between.
    const auto current = adopt(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    owner = current ? current->owner : std::uint32_t{XCB_NONE};
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11TraySelection::~X11TraySelection() {
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
}

bool X11TraySelection::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only says that the event was sent by a client.
    if ((event->response_type & 0x7f) != selectionNotify)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->window != window || notify->selection != selection)
        return false;
    owner = notify->owner;
    emit ownerChanged(owned());
    return true;
}
