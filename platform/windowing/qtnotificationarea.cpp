// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowing/qtnotificationarea.h"

#include "platform/guardedhandler.h"
#include "platform/windowing/messagenumbers.h"
#include "platform/windowing/windowmessages.h"
#include "platform/windowing/x11trayselection.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>

#include <cstring>

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// Whether the StatusNotifierWatcher on the bus says a host shows the items: the question Qt
// asks when it chooses between D-Bus and XEmbed.
bool hostRegistered(const QDBusConnection& bus) {
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

} // namespace

QtNotificationArea::QtNotificationArea(WindowMessages& windows) : windows(windows) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        watchHost();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        traySelection = std::make_unique<X11TraySelection>();
        connectGuarded(traySelection.get(), &X11TraySelection::ownerChanged, this,
                       &QtNotificationArea::traySelectionChanged);
    }
    const bool nothingCanCome = !hostWatcher && !traySelection;
    const bool host = hostRegistered(bus);
    if (host || nothingCanCome || (traySelection && traySelection->owned()))
        letQtChoose(host);
}

QtNotificationArea::~QtNotificationArea() = default;

void QtNotificationArea::watchHost() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    hostWatcher = std::make_unique<QDBusServiceWatcher>(
        watcherService, bus,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
    // Qt registers its items again with a watcher that comes back.
    connectGuarded(hostWatcher.get(), &QDBusServiceWatcher::serviceRegistered, this,
                   &QtNotificationArea::hostAppeared);
    connectGuarded(hostWatcher.get(), &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        if (onHost)
            setAvailable(false);
    });
    // A watcher can come up before the host that shows its items.
    connectGuarded(this, &QtNotificationArea::hostRegisteredOnBus, this,
                   &QtNotificationArea::hostAppeared);
    bus.connect(watcherService, QStringLiteral("/StatusNotifierWatcher"), watcherService,
                QStringLiteral("StatusNotifierHostRegistered"), this,
                SIGNAL(hostRegisteredOnBus()));
}

void QtNotificationArea::hostAppeared() {
    // Once on D-Bus, Qt registers its items with any watcher that comes, as the host may come
    // a moment after it; before, Qt must find a host at once when it is asked.
    if (chosen) {
        if (onHost)
            setAvailable(true);
    } else if (hostRegistered(QDBusConnection::sessionBus())) {
        letQtChoose(true);
    }
}

void QtNotificationArea::traySelectionChanged(bool owned) {
    if (!chosen && owned)
        letQtChoose(hostRegistered(QDBusConnection::sessionBus()));
    else if (chosen && !onHost)
        setAvailable(owned);
}

void QtNotificationArea::letQtChoose(bool host) {
    onHost = host;
    // Has Qt choose now, on the state of the bus just seen.
    const bool qtSeesAnArea = QSystemTrayIcon::isSystemTrayAvailable();
    chosen = true;
    for (auto& [key, icon] : icons)
        makeTray(key, icon);
    // On X11 the selection's owner decides, not Qt's answer: Qt hears of a tray's end only
    // when the tray's window is destroyed, after the selection is lost, and until then still
    // answers that it is there.
    setAvailable(onHost || (traySelection ? traySelection->owned() : qtSeesAnArea));
}

void QtNotificationArea::makeTray(Key key, Icon& icon) {
    icon.tray = std::make_unique<QSystemTrayIcon>(icon.image, this);
    icon.tray->setToolTip(icon.tip);
    // Before the icon is shown: a host reads the menu once, when the item registers.
    if (onHost)
        icon.tray->setContextMenu(hostMenu);
    connectGuarded(icon.tray.get(), &QSystemTrayIcon::activated, this,
                   [this, key](QSystemTrayIcon::ActivationReason reason) { report(key, reason); });
    icon.tray->show();
}

void QtNotificationArea::notifyIcon(NotifyIconMessage message, const NotifyIconData& data) {
    const Key key{data.hWnd, data.uID};
    const auto found = icons.find(key);
    switch (message) {
    case NotifyIconMessage::NIM_ADD: {
        Icon& icon = found != icons.end() ? found->second : icons[key];
        apply(icon, data);
        if (chosen && !icon.tray)
            makeTray(key, icon);
        break;
    }
    case NotifyIconMessage::NIM_MODIFY:
        if (found != icons.end())
            apply(found->second, data);
        break;
    case NotifyIconMessage::NIM_DELETE:
        if (found != icons.end())
            icons.erase(found);
        break;
    }
}

void QtNotificationArea::apply(Icon& icon, const NotifyIconData& data) {
    if (data.uFlags & NIF_ICON) {
        icon.image = TIcon::fromHandle(data.hIcon);
        if (icon.tray)
            icon.tray->setIcon(icon.image);
    }
    if (data.uFlags & NIF_TIP) {
        icon.tip = QString::fromUtf8(data.szTip.data(), static_cast<qsizetype>(strnlen(
                                                            data.szTip.data(), data.szTip.size())));
        if (icon.tray)
            icon.tray->setToolTip(icon.tip);
    }
    if (data.uFlags & NIF_MESSAGE)
        icon.callbackMessage = data.uCallbackMessage;
}

void QtNotificationArea::report(Key key, QSystemTrayIcon::ActivationReason reason) {
    const auto found = icons.find(key);
    if (found == icons.end() || found->second.callbackMessage == 0)
        return;
    const auto send = [this, &key, message = found->second.callbackMessage](LParam mouse) {
        // next: QtWindowSystem::sendMessage, to the tray icon's message window.
        windows.sendMessage(key.first, message, key.second, mouse);
    };
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        send(WM_LBUTTONUP);
        // A host's one activation is the user's way to open the program: a double-click. The
        // receiver may have removed the icon meanwhile.
        if (onHost && icons.contains(key))
            send(WM_LBUTTONDBLCLK);
        break;
    case QSystemTrayIcon::DoubleClick:
        send(WM_LBUTTONDBLCLK);
        break;
    case QSystemTrayIcon::Context:
        // The host shows the menu it was given; without one, the receiver pops its own.
        if (!(onHost && hostMenu))
            send(WM_RBUTTONUP);
        break;
    default:
        break;
    }
}

bool QtNotificationArea::isAvailable() {
    // Kept up to date by the watches; Qt's own answer on D-Bus opens a new bus connection each
    // time.
    return available;
}

void QtNotificationArea::setAvailabilityChanged(std::function<void(bool available)> changed) {
    availabilityChanged = std::move(changed);
}

void QtNotificationArea::setHostMenu(QMenu* menu) {
    hostMenu = menu;
    if (!onHost)
        return;
    for (auto& [key, icon] : icons)
        if (icon.tray)
            icon.tray->setContextMenu(menu);
}

void QtNotificationArea::setAvailable(bool now) {
    if (now == available)
        return;
    available = now;
    if (availabilityChanged)
        availabilityChanged(now);
}
