// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile module of the program: the player, loaded at the first metafile picture.
#include "platform/metafilemodule.h"
#include "metafile/imagemetafileplayer.h"

MetafilePlayer* tolvane_make_metafile_player_v1() {
    return new ImageMetafilePlayer();
}
