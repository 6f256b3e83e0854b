// SPDX-License-Identifier: GPL-3.0-or-later
// The peak memory of loading icons whose image headers claim more than their directory: each
// load runs in a child process of its own, which reports its peak resident and peak virtual
// size, once through the picture loader and once through Qt's reader alone (what the loader did
// before it checked the entry's image).
#include "clock/pictureloader.h"
#include "metafile/imagemetafileplayer.h"
#include "platform/exception.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdio>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// "VmHWM/VmPeak" of the calling process, in MiB.
QByteArray peaks() {
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    QByteArray resident;
    QByteArray virtualSize;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QByteArray kib = line.mid(line.indexOf(':') + 1).trimmed().chopped(3);
        const QByteArray mib = QByteArray::number(kib.toLongLong() / 1024.0, 'f', 1);
        if (line.startsWith("VmHWM:"))
            resident = mib;
        else if (line.startsWith("VmPeak:"))
            virtualSize = mib;
    }
    return resident + " / " + virtualSize;
}

// What load cost the child that ran it; its result's size after the arrow.
QByteArray inChild(const std::function<QSize()>& load) {
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QSize size;
        try {
            size = load();
        } catch (const Exception&) {
            // refused: what matters is what the attempt cost
        }
        const QByteArray report = peaks() + " -> " + QByteArray::number(size.width()) + "x" +
                                  QByteArray::number(size.height());
        (void)!::write(channel[1], report.constData(), report.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    char buffer[128] = {};
    const ssize_t got = child > 0 ? ::read(channel[0], buffer, sizeof buffer - 1) : -1;
    ::close(channel[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return got > 0 ? QByteArray(buffer, got) : "no report";
}

} // namespace

int main() {
    const char* files[] = {"ico-16colour-16-then-32.ico", "ico-claims-65535.ico",
                           "ico-zero-side-claims-65535.ico", "ico-png-claims-4096.ico"};
    std::printf("peak resident / peak virtual MiB -> picture's size\n");
    std::printf("%-32s %s\n", "(nothing loaded)", inChild([] { return QSize(); }).constData());
    for (const char* name : files) {
        const QString path = QStringLiteral(ICON_BENCH_DATA "/") + name;
        const QByteArray loader = inChild([&] {
            ImageMetafilePlayer metafiles;
            return loadPicture(path, metafiles).size();
        });
        const QByteArray qtAlone = inChild([&] { return QImageReader(path, "ico").read().size(); });
        std::printf("%-32s loader %-28s Qt alone %s\n", name, loader.constData(),
                    qtAlone.constData());
    }
}
