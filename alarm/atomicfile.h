// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <system_error>

// Replaces the file at path with contents so that, whatever happens on the way (a crash, a full
// disk), the file holds either its old or its new contents: writes a temporary file in the same
// folder, flushes it to the disk and renames it over the old one. A symbolic link at path is
// kept and its target replaced. Missing folders are created, readable by the user alone. Gives
// what went wrong, or an empty error code on success.
std::error_code replaceFileAtomically(const std::string& path, std::string_view contents);
