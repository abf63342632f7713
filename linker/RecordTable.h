#pragma once
// Reading a table of fixed-size records (relocations, line numbers) from an
// object file: the whole table must lie in the file before anything is
// allocated for it, and the first record that fails ends the read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/BinaryIO.h"

template <class Entry>
bool LoadRecordTable(platform::ByteReader& reader, std::uint32_t offset, std::uint16_t count,
                     std::size_t recordSize, const char* outsideText,
                     std::vector<std::unique_ptr<Entry>>& entries, std::string& error) {
    entries.clear();
    if (std::uint64_t(offset) + std::uint64_t(count) * recordSize > reader.Size() ||
        !reader.Seek(offset)) {
        error = outsideText;
        return false;
    }
    entries.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<Entry>();
        if (!entry->Read(reader)) {
            entry->GetError(error);
            entries.clear();
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}
