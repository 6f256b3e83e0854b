// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <system_error>

// Replaces the file at path with contents so that, whatever happens on the way (a crash, a full
// disk), the file holds either its old or its new contents: writes a temporary file in the same
// folder, flushes it to the disk and renames it over the old one. A symbolic link at path is
// kept and its target replaced. Missing folders are created, readable by the user alone. Gives
// what went wrong, or an empty error code on success. After a successful replace it removes
// the temporary files that earlier saves, killed half way, left beside the file.
std::error_code replaceFileAtomically(const std::string& path, std::string_view contents);

// How long a temporary file must have been left unchanged before it is taken for abandoned.
inline constexpr std::chrono::seconds AbandonedAfter{10};

// Removes from the folder of the file at path (of a symbolic link's target) the temporary files
// of replaceFileAtomically that no save is writing any more: named "." NAME "." and six letters
// or digits, regular files of this user, unchanged (by their change time) for unchangedFor, and
// not locked (a save holds a lock on its temporary file until it has renamed it). Removes
// nothing where locks are not supported. What cannot be removed is left, without a report.
void removeAbandonedTemporaries(const std::string& path, std::chrono::seconds unchangedFor);
