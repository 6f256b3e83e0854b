// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// A fresh folder under the temporary directory, removed with all it holds when it goes, even
// when a test made some of it read-only.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "tolvane-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder");
        root = name;
    }
    ~ScratchFolder() {
        namespace fs = std::filesystem;
        // Its folders writable again first: one a test left read-only would keep what it holds.
        std::error_code ignored;
        for (fs::recursive_directory_iterator entry(root, ignored), end; entry != end;
             entry.increment(ignored))
            if (entry->symlink_status(ignored).type() == fs::file_type::directory)
                fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add,
                                ignored);
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return root; }

    // The path of name inside the folder, as text.
    std::string operator/(const std::string& name) const { return (root / name).string(); }

private:
    std::filesystem::path root;
};
