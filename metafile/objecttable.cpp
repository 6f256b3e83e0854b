// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/objecttable.h"

#include <algorithm>

// Keeps a fixed number of slots, where std::monostate marks an empty one. Indexes outside the
// table are ignored or give nullptr.
ObjectTable::ObjectTable(quint32 size) : entries(std::min(size, MaxSize)) {}

void ObjectTable::add(GdiObject object) {
    // The search resumes at firstEmpty instead of slot 0. With it at 5, remove(2) takes it back to
    // 2, and the next add fills slot 2.
    while (firstEmpty < entries.size() &&
           !std::holds_alternative<std::monostate>(entries[firstEmpty]))
        ++firstEmpty;
    if (firstEmpty < entries.size())
        entries[firstEmpty] = std::move(object);
}

void ObjectTable::put(quint32 index, GdiObject object) {
    if (index < entries.size())
        entries[index] = std::move(object);
}

const GdiObject* ObjectTable::find(quint32 index) const {
    if (index >= entries.size() || std::holds_alternative<std::monostate>(entries[index]))
        return nullptr;
    return &entries[index];
}

void ObjectTable::remove(quint32 index) {
    if (index < entries.size()) {
        entries[index] = std::monostate{};
        firstEmpty = std::min<size_t>(firstEmpty, index);
    }
}
