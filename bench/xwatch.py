# SPDX-License-Identifier: GPL-3.0-or-later
"""A direct Xlib connection (through ctypes) that follows new top-level windows through X events,
for telling within a millisecond or so when a program's window is up. Walking the window tree at
every look instead would keep the X server busy with hundreds of requests a millisecond, and
delay most the programs that make the most requests of their own while they start."""

import ctypes
import ctypes.util

_xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong

_xlib.XOpenDisplay.restype = ctypes.c_void_p
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xlib.XDefaultRootWindow.restype = _Window
_xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_xlib.XInternAtom.restype = _Atom
_xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_xlib.XQueryTree.argtypes = [ctypes.c_void_p, _Window, ctypes.POINTER(_Window),
                             ctypes.POINTER(_Window), ctypes.POINTER(ctypes.POINTER(_Window)),
                             ctypes.POINTER(ctypes.c_uint)]
_xlib.XFree.argtypes = [ctypes.c_void_p]
_xlib.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, _Window, _Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, _Atom,
    ctypes.POINTER(_Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
_xlib.XSetErrorHandler.restype = ctypes.c_void_p
_xlib.XSelectInput.argtypes = [ctypes.c_void_p, _Window, ctypes.c_long]
_xlib.XPending.argtypes = [ctypes.c_void_p]
_xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
    lambda display, event: 0)  # windows come and go between looks; ignore BadWindow
_xlib.XSetErrorHandler(_ERROR_HANDLER)


class _Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", _Window), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, _Window, ctypes.POINTER(_Attributes)]
_IS_VIEWABLE = 2

_STRUCTURE_NOTIFY, _SUBSTRUCTURE_NOTIFY, _PROPERTY_CHANGE = 1 << 17, 1 << 19, 1 << 22
_CREATE_NOTIFY, _DESTROY_NOTIFY, _PROPERTY_NOTIFY = 16, 17, 28


class _Event(ctypes.Structure):
    """XEvent as 24 longs: type, serial, send_event and display come first; the window an event
    is about is the sixth long, or the fifth for a property change."""
    _fields_ = [("longs", ctypes.c_long * 24)]

    @property
    def type(self):
        return self.longs[0] & 0x7f

    @property
    def window(self):
        return self.longs[4] if self.type == _PROPERTY_NOTIFY else self.longs[5]


class XWatch:
    """One connection to a display, made before the programs it watches start. Each new
    top-level window is looked at when it is created and again whenever it is reparented,
    mapped or has a property changed; a look between events costs one request per window that
    could be the one awaited."""

    def __init__(self, display):
        self._display = _xlib.XOpenDisplay(display.encode())
        if not self._display:
            raise RuntimeError("cannot open display " + display)
        self._root = _xlib.XDefaultRootWindow(self._display)
        self._atoms = {name: _xlib.XInternAtom(self._display, name.encode(), 0)
                       for name in ("_NET_WM_PID", "_XEMBED_INFO", "WM_STATE", "WM_CLASS")}
        self._embedders = {}  # window with _XEMBED_INFO: its process id
        self._clients = {}  # window with WM_CLASS: the names in it
        self._owners = {}  # window with _NET_WM_PID: its process id
        _xlib.XSelectInput(self._display, self._root, _SUBSTRUCTURE_NOTIFY)
        _xlib.XSync(self._display, 0)

    def close(self):
        _xlib.XCloseDisplay(self._display)

    def _property(self, window, name):
        """The raw bytes of a property, or None when it is not set."""
        kind, size, items, left = _Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        if _xlib.XGetWindowProperty(self._display, window, self._atoms[name], 0, 64, 0, 0,
                                    ctypes.byref(kind), ctypes.byref(size), ctypes.byref(items),
                                    ctypes.byref(left), ctypes.byref(data)) != 0:
            return None
        if not kind.value:
            return None
        length = items.value * (ctypes.sizeof(ctypes.c_long) if size.value == 32 else
                                size.value // 8)
        value = bytes(data[:length]) if data else b""
        if data:
            _xlib.XFree(data)
        return value

    def _viewable(self, window):
        attributes = _Attributes()
        if not _xlib.XGetWindowAttributes(self._display, window, ctypes.byref(attributes)):
            return False
        return attributes.map_state == _IS_VIEWABLE

    def _look_at(self, window):
        """Notes what the window is, as far as the watches care."""
        pid = self._property(window, "_NET_WM_PID")
        if pid:
            self._owners[window] = int.from_bytes(pid[:4], "little")
        if pid and self._property(window, "_XEMBED_INFO") is not None:
            self._embedders[window] = self._owners[window]
        names = self._property(window, "WM_CLASS")
        if names:
            self._clients[window] = names.split(b"\0")

    def _take_events(self):
        event = _Event()
        while _xlib.XPending(self._display):
            _xlib.XNextEvent(self._display, ctypes.byref(event))
            window = event.window
            if event.type == _DESTROY_NOTIFY:
                self._embedders.pop(window, None)
                self._clients.pop(window, None)
                self._owners.pop(window, None)
                continue
            if event.type == _CREATE_NOTIFY:
                # Selected before the first look, so nothing set after that look goes unseen.
                _xlib.XSelectInput(self._display, window, _STRUCTURE_NOTIFY | _PROPERTY_CHANGE)
            self._look_at(window)

    def docked_icon(self, pid):
        """The process's mapped window carrying _XEMBED_INFO that no window manager took on (an
        icon embedded in the notification area), or None."""
        self._take_events()
        for window, owner in self._embedders.items():
            if (owner == pid and self._property(window, "WM_STATE") is None
                    and self._viewable(window)):
                return window
        return None

    def mapped_client(self, wm_class, managed=True):
        """A mapped window whose WM_CLASS holds wm_class and, when managed, that the window
        manager took on (without a window manager, one mapped is enough)."""
        self._take_events()
        for window, names in self._clients.items():
            if (wm_class.encode() in names and self._viewable(window)
                    and (not managed or self._property(window, "WM_STATE") is not None)):
                return window
        return None

    def mapped_windows(self, pid):
        """The process's top-level windows that are mapped: its icon, its menus, its forms."""
        self._take_events()
        return {window for window, owner in self._owners.items()
                if owner == pid and self._viewable(window)}
