// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder for what keeps one program per user (the instance lock and socket): the first of
// $XDG_RUNTIME_DIR, <temporary folder>/runtime-<user name> and $XDG_CACHE_HOME/tolvane that is,
// or can be made, private: a real folder, not a symbolic link, owned by this user and closed to
// everyone else. A folder passed over is said on stderr, for someone may have put it in the
// way; so is finding none, and the text is then empty.
QString privateRuntimeFolder();
