#pragma once
// One symbol-table entry of an object file as the linker keeps it, with the
// size and type text of a typed label from its auxiliary entry.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/BinaryIO.h"
#include "platform/ErrorText.h"

class CObjectFile;
class COutputFile;

class CObjectSymbol {
public:
    static constexpr int kCompareByName = 0;
    static constexpr int kCompareByAddress = 1;

    CObjectSymbol(CObjectFile* owner, int index) : m_index(index), m_owner(owner) {}

    // The 18-byte entry at the reader's position and its auxiliary entries.
    // strings is the whole string table (its size field included), empty
    // when the file has none. *auxCount tells how many further table entries
    // the symbol took. False with the class-wide last error set.
    [[nodiscard]] bool Read(platform::ByteReader& reader, std::span<const std::uint8_t> strings,
                            std::uint32_t* auxCount);

    // Storage class 2 in a real section (neither undefined nor debugging).
    [[nodiscard]] bool IsDefinedGlobal() const;
    void SetDisplacement(std::int32_t displacement) { m_displacement = displacement; }
    std::uint32_t GetAddress() const { return m_value + std::uint32_t(m_displacement); }
    // Mode 0 by name (byte order), mode 1 by address: negative, 0 or positive.
    [[nodiscard]] int Compare(const CObjectSymbol& other, int mode) const;
    // The map row "%04X  %s".
    void WriteMap(COutputFile& file) const;

    const std::string& GetName() const { return m_name; }
    int GetIndex() const { return m_index; }
    std::uint32_t GetValue() const { return m_value; }
    std::int32_t GetDisplacement() const { return m_displacement; }
    std::int16_t GetSection() const { return m_section; }
    std::uint8_t GetStorageClass() const { return m_storageClass; }
    // The object file's name as given.
    const std::string& GetFileName() const;
    const std::string& GetTypeText() const { return m_typeText; }
    std::uint32_t GetSize() const { return m_size; }

    // The symbols share one last-error text: a failing symbol is deleted at once.
    [[nodiscard]] static std::string GetError() { return s_error.Get(); }

private:
    [[nodiscard]] bool Fail(std::string text);
    [[nodiscard]] bool ReadName(const std::uint8_t* entry, std::span<const std::uint8_t> strings);
    [[nodiscard]] bool AuxText(std::span<const std::uint8_t> strings, std::size_t inPlace,
                               std::size_t width, std::size_t offsetField, std::string& text) const;

    std::string m_name;
    int m_index;
    std::uint32_t m_value = 0;
    std::int32_t m_displacement = 0;
    std::int16_t m_section = 0;
    std::uint16_t m_type = 0;
    std::uint8_t m_storageClass = 0;
    CObjectFile* m_owner;
    std::string m_typeText;
    std::uint32_t m_size = 0;
    bool m_hasAux = false;
    std::array<std::uint8_t, 18> m_aux{};

    static platform::ErrorText s_error;
};
