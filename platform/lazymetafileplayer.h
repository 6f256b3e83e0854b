// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/metafileplayer.h"

#include <filesystem>
#include <memory>

// Plays through the player of the metafile module, loaded when a metafile picture is first
// opened: start-up and the tick never need the player's code, and most runs never see a
// metafile. The module stays loaded to the end.
class LazyMetafilePlayer final : public MetafilePlayer {
public:
    // Loads the metafile module at the file module when it is first needed.
    explicit LazyMetafilePlayer(std::filesystem::path module);

    // Each of these loads the module first if it is not loaded yet. A module that cannot be
    // loaded or lacks the factory throws Exception naming the file, at every metafile picture:
    // each is a user's request. A file that could not be loaded is tried again, so that a module
    // put in its place meanwhile is used.
    bool isEnhanced(QByteArrayView bytes) override;
    QImage render(QByteArrayView bytes) override;

private:
    MetafilePlayer& player();

    std::filesystem::path module;
    std::unique_ptr<MetafilePlayer> loaded;
};
