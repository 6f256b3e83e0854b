// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

#include <cstdint>
#include <memory>

// An icon image known by a handle, as the notification area takes it.
using IconHandle = std::uintptr_t;

// An icon object: empty, or holding one image. Icons that took over the same image share it
// and so have the same handle.
class TIcon {
public:
    bool empty() const { return !image; }

    // The image's handle; 0 when empty. It stays valid while an icon holds the image.
    IconHandle handle() const;

    // Takes over source's image; a null source, or an empty one, empties this icon.
    void assign(const TIcon* source);

    // Holds the given image; a null QIcon empties the icon.
    void loadFromQIcon(const QIcon& icon);

    // Holds the image read from the picture file at path. Throws Exception when the file cannot
    // be read as a picture.
    void loadFromFile(const QString& path);

    // The image behind a handle given out by a living icon.
    static QIcon fromHandle(IconHandle handle);

private:
    std::shared_ptr<const QIcon> image;
};
