# SPDX-License-Identifier: GPL-3.0-or-later
"""A direct Xlib connection (through ctypes) for polling window state every millisecond or so,
where starting xdotool and xprop for each look would cost several milliseconds a poll."""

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


class XWatch:
    """One connection to a display; each look walks the whole window tree afresh."""

    def __init__(self, display):
        self._display = _xlib.XOpenDisplay(display.encode())
        if not self._display:
            raise RuntimeError("cannot open display " + display)
        self._root = _xlib.XDefaultRootWindow(self._display)
        self._atoms = {name: _xlib.XInternAtom(self._display, name.encode(), 0)
                       for name in ("_NET_WM_PID", "_XEMBED_INFO", "WM_STATE", "WM_CLASS")}

    def close(self):
        _xlib.XCloseDisplay(self._display)

    def _children(self, window):
        root, parent = _Window(), _Window()
        children, count = ctypes.POINTER(_Window)(), ctypes.c_uint()
        if not _xlib.XQueryTree(self._display, window, ctypes.byref(root), ctypes.byref(parent),
                                ctypes.byref(children), ctypes.byref(count)):
            return []
        found = [children[i] for i in range(count.value)]
        if children:
            _xlib.XFree(children)
        return found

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

    def _all_windows(self):
        pending, seen = [self._root], []
        while pending:
            window = pending.pop()
            seen.append(window)
            pending.extend(self._children(window))
        return seen

    def _pid(self, window):
        value = self._property(window, "_NET_WM_PID")
        return int.from_bytes(value[:4], "little") if value else None

    def docked_icon(self, pid):
        """The process's mapped window carrying _XEMBED_INFO that no window manager took on (an
        icon embedded in the notification area), or None."""
        for window in self._all_windows():
            if (self._pid(window) == pid and self._property(window, "_XEMBED_INFO") is not None
                    and self._property(window, "WM_STATE") is None and self._viewable(window)):
                return window
        return None

    def mapped_client(self, wm_class):
        """A mapped window that the window manager took on whose WM_CLASS holds wm_class."""
        for window in self._all_windows():
            value = self._property(window, "WM_CLASS")
            if (value and wm_class.encode() in value.split(b"\0")
                    and self._property(window, "WM_STATE") is not None and self._viewable(window)):
                return window
        return None
