// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alarm/inidocument.h"
#include "platform/profilestore.h"

#include <cstddef>
#include <memory>
#include <string>

// The profile store as one INI file. Reads come from the parsed file kept in memory, which is
// read again whenever the file on disk is no longer the one parsed (another inode, size,
// modification or change time), so changes made by other programs are seen at the next read;
// only a path that comes to lead to another file without the old one changing (a symbolic link
// pointed elsewhere, a folder replaced) can take up to a second to be noticed. Writes replace the
// file atomically and keep every line they do not change as it was.
//
// A file that is there but cannot be read (no permission, an I/O error) is not "nothing stored":
// reads keep giving what it held when it was last read, throwIfUnreadable() tells of it once, and
// it is not written over. A missing file, or one missing a folder on its way, is nothing stored.
//
// A save goes through symbolic links to the file at the end of their chain and replaces that
// file, beside it; it refuses a file the user may not write (read-only by its mode included) and
// one with other hard links, which a replace would split from it. Saves by this and other
// processes are serialised by a SaveLock, so that none undoes another's.
//
// Only a regular file is read: anything else at the path (a FIFO, a device, a socket, a folder)
// is never opened, reads as nothing stored and is not written over. Of a file larger than
// MaxFileSize only the whole lines of its first MaxFileSize bytes are read, and it is not
// written either, so that what lies beyond is never lost; nor is a file written that would
// grow beyond MaxFileSize. So a read never holds more than about MaxFileSize in memory.
class IniSettingsStore final : public ProfileStore {
public:
    static constexpr std::size_t MaxFileSize = 1 << 20;

    explicit IniSettingsStore(std::string path);
    ~IniSettingsStore() override;
    IniSettingsStore(const IniSettingsStore&) = delete;
    IniSettingsStore& operator=(const IniSettingsStore&) = delete;

    void getProfileString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::span<char> buffer) override;
    void writeProfileString(std::string_view section, std::string_view key,
                            std::string_view value) override;
    void writeProfileStrings(std::string_view section,
                             std::span<const ProfileValue> values) override;
    void throwIfUnreadable() override;

private:
    struct ParsedFile; // which file was parsed last, and when its path was last looked at

    void refresh();
    void load();
    void take(IniDocument read, std::string whyNotWritable = {});
    void cannotRead(std::string reason);
    void closeFile();
    [[noreturn]] void fail(std::string_view reason) const;

    std::string path;
    bool loaded = false;
    std::unique_ptr<ParsedFile> parsed;
    std::string unwritable; // why the file read last must not be written over; empty when it may
    std::string unreadable; // why the last look at the file could not read it; empty when it could
    bool unreadableTold = false; // whether throwIfUnreadable() has told of it
    IniDocument document;
};

// Where the settings live: $XDG_CONFIG_HOME/tolvane/tolvane.ini, or ~/.config/tolvane/tolvane.ini
// when XDG_CONFIG_HOME is unset, empty or not an absolute path.
std::string defaultSettingsPath();
