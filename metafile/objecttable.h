// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metafile/gdiobject.h"

#include <vector>

// The metafile's object table: created objects are stored by index, selected by index and
// deleted by index. Its size comes from the header and is capped, so a file cannot make it grow.
class ObjectTable {
public:
    static constexpr quint32 MaxSize = 65536;

    explicit ObjectTable(quint32 size);

    // Stores the object in the lowest empty slot, as WMF playback does; a full table drops it.
    void add(GdiObject object);
    // Stores the object at the index the EMF record names; an index outside the table drops it.
    void put(quint32 index, GdiObject object);
    // The object at index, or nullptr for an empty slot or an index outside the table.
    const GdiObject* find(quint32 index) const;
    void remove(quint32 index);

private:
    std::vector<GdiObject> entries;
    size_t firstEmpty = 0; // no empty slot below this one
};
