// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <system_error>

// Where a save of path must go so that the links the user made stay: path itself, or, when it
// is a symbolic link, the file at the end of its chain of links, even one that does not exist yet
// (a link into a dotfiles folder made before its file). Relative links are taken from the folder
// of the link. Gives the error that stopped it (a loop of links: ELOOP), or an empty one.
std::error_code followLinks(const std::string& path, std::string& target);

// Creates the missing folders on the way to the file at target, readable by the user alone.
std::error_code makeFoldersFor(const std::string& target);

// Replaces the file at target (no symbolic link: see followLinks) with contents so that, whatever
// happens on the way (a crash, a full disk), the file holds either its old or its new contents:
// writes a temporary file in the same folder, flushes it to the disk and renames it over the
// old one. Missing folders are created. Gives what went wrong, or an empty error code on
// success. After a successful replace it removes the temporary files that earlier saves,
// killed half way, left beside the file.
std::error_code replaceFileAtomically(const std::string& target, std::string_view contents);

// How long a temporary file must have been left unchanged before it is taken for abandoned.
inline constexpr std::chrono::seconds AbandonedAfter{10};

// Removes from the folder of the file at target the temporary files
// of replaceFileAtomically that no save is writing any more: named "." NAME "." and six letters
// or digits, regular files of this user, unchanged (by their change time) for unchangedFor, and
// not locked (a save holds a lock on its temporary file until it has renamed it). Removes
// nothing where locks are not supported. What cannot be removed is left, without a report.
void removeAbandonedTemporaries(const std::string& target, std::chrono::seconds unchangedFor);
