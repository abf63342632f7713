#pragma once
// Reading a table of fixed-size records (relocations, line numbers) from an
// object file: the whole table must lie in the file before anything is
// allocated for it, and the first record that fails ends the read.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/BinaryIO.h"
#include "platform/OwningArray.h"

template <class Entry>
[[nodiscard]] bool LoadRecordTable(platform::ByteReader& reader, std::uint32_t offset,
                                   std::uint16_t count, std::size_t recordSize,
                                   const char* outsideText, COwningArray<Entry>& entries,
                                   std::string& error) {
    entries.DeleteAll();
    if (std::uint64_t(offset) + std::uint64_t(count) * recordSize > reader.Size() ||
        !reader.Seek(offset)) {
        error = outsideText;
        return false;
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<Entry>();
        if (!entry->Read(reader)) {
            error = entry->GetError();
            entries.DeleteAll();
            return false;
        }
        entries.Add(std::move(entry));
    }
    return true;
}
