// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lazymetafileplayer.h"

#include "platform/metafilemodule.h"
#include "platform/programmodule.h"

// Forwards each call to the module's own player, which player() makes on first use and keeps for
// later calls.
LazyMetafilePlayer::LazyMetafilePlayer(std::filesystem::path module) : module(std::move(module)) {}

bool LazyMetafilePlayer::isEnhanced(QByteArrayView bytes) {
    return player().isEnhanced(bytes);
}

QImage LazyMetafilePlayer::render(QByteArrayView bytes) {
    return player().render(bytes);
}

MetafilePlayer& LazyMetafilePlayer::player() {
    // loaded is set only once the factory has returned, so a load that throws leaves it null and
    // the next call tries again.
    if (loaded == nullptr) {
        auto factory = reinterpret_cast<MetafileModuleFactory>(
            loadModuleFactory(module, MetafileModuleFactoryName, "metafile module"));
        // next: the module's factory (metafile/metafilemodule.cpp) makes an ImageMetafilePlayer.
        loaded.reset(factory());
    }
    return *loaded;
}
