/*
 * Decodes one symbol-table entry of a COFF object file and keeps the fields the linker needs. Read
 * takes the fixed entry and resolves the name either in place or from the string table. It keeps
 * only the first auxiliary entry, skips the rest, and reports through *auxCount how many table
 * places the symbol took. For a file-class symbol the auxiliary text becomes the owner's source
 * path; for the two label classes it gives the size and type text. All symbols share one static
 * error text, so each failure overwrites the message of the one before.
 */
#include "linker/ObjectSymbol.h"

#include "linker/ObjectFile.h"
#include "linker/OutputFile.h"
#include "platform/CoffFormat.h"
#include "platform/Format.h"

platform::ErrorText CObjectSymbol::s_error;

namespace {

// Empty names for symbols without an owner; they are static because the names are returned by
// reference.
const std::string& ShortName(const CObjectFile* owner) {
    static const std::string none;
    return owner != nullptr ? owner->GetShortName() : none;
}

const std::string& GivenName(const CObjectFile* owner) {
    static const std::string none;
    return owner != nullptr ? owner->GetFileName() : none;
}

bool HasStringTable(std::span<const std::uint8_t> strings) {
    // Only a null data pointer counts as no table, so an empty span over a real buffer still
    // counts as present.
    return strings.data() != nullptr;
}

} // namespace

const std::string& CObjectSymbol::GetFileName() const {
    return GivenName(m_owner);
}

bool CObjectSymbol::Fail(std::string text) {
    s_error.Set(std::move(text));
    return false;
}

bool CObjectSymbol::ReadName(const std::uint8_t* entry, std::span<const std::uint8_t> strings) {
    // A nonzero first byte means the name is stored inline; otherwise a string-table offset is
    // read from the entry.
    if (entry[coff::symbol::kName] != 0) {
        m_name = coff::GetFixedText(entry + coff::symbol::kName, coff::kNameFieldSize);
        return true;
    }
    const std::uint32_t offset = platform::LoadLE32(entry + coff::symbol::kNameStringOffset);
    // A missing table and an offset the table cannot serve give the same message, with the offset
    // in hex.
    if (!HasStringTable(strings) || !coff::GetStringTableText(strings, offset, m_name))
        return Fail(platform::Format("Missing string table entry %04X in object file %s",
                                     unsigned(offset), ShortName(m_owner).c_str()));
    return true;
}

// Text of the auxiliary entry: in place from inPlace (width bytes) when that
// byte is not 0, else the string-table text at the offset in offsetField.
bool CObjectSymbol::AuxText(std::span<const std::uint8_t> strings, std::size_t inPlace,
                            std::size_t width, std::size_t offsetField, std::string& text) const {
    if (m_aux[inPlace] != 0) {
        text = coff::GetFixedText(m_aux.data() + inPlace, width);
        return true;
    }
    // Unlike ReadName, a missing table gets its own message, which names the symbol and the file's
    // given name.
    if (!HasStringTable(strings)) {
        s_error.Set(platform::Format("No string table entry defined for symbol %s in %s",
                                     m_name.c_str(), GivenName(m_owner).c_str()));
        return false;
    }
    const std::uint32_t offset = platform::LoadLE32(m_aux.data() + offsetField);
    if (!coff::GetStringTableText(strings, offset, text)) {
        s_error.Set(platform::Format("Missing string table entry %04X in object file %s",
                                     unsigned(offset), ShortName(m_owner).c_str()));
        return false;
    }
    return true;
}

bool CObjectSymbol::Read(platform::ByteReader& reader, std::span<const std::uint8_t> strings,
                         std::uint32_t* auxCount) {
    // Reset first, so a symbol read again never keeps an earlier type text, size or aux flag.
    m_typeText.clear();
    m_size = 0;
    m_hasAux = false;
    *auxCount = 0;
    coff::SymbolBytes entry{};
    // On a short read nothing is decoded, and the fields not just reset keep their earlier values.
    if (!reader.Bytes(entry.data(), entry.size()))
        return Fail(platform::Format("Bad or truncated object file %s in object symbol",
                                     ShortName(m_owner).c_str()));
    m_value = platform::LoadLE32(&entry[coff::symbol::kValue]);
    // The cast makes values above 0x7FFF negative; for example, 0xFFFF becomes -1.
    m_section = int16_t(platform::LoadLE16(&entry[coff::symbol::kSection]));
    m_type = platform::LoadLE16(&entry[coff::symbol::kType]);
    m_storageClass = entry[coff::symbol::kStorageClass];
    const std::uint8_t declared = entry[coff::symbol::kAuxCount];
    if (!ReadName(entry.data(), strings))
        return false;
    // Without auxiliary entries m_hasAux stays false, though m_aux keeps whatever an earlier read
    // left.
    if (declared == 0)
        return true;

    // The first auxiliary entry is kept; any further ones take their table
    // places and are passed over.
    if (!reader.Bytes(m_aux.data(), m_aux.size()) ||
        !reader.Skip(std::size_t(declared - 1) * coff::kAuxEntrySize))
        return Fail(platform::Format("Bad or truncated object file %s in aux symbol",
                                     ShortName(m_owner).c_str()));
    // Set only after every declared entry was read or skipped, so *auxCount never claims places
    // the reader did not pass.
    m_hasAux = true;
    *auxCount = declared;

    // A symbol without an owner reads the path and drops it.
    if (m_storageClass == coff::kClassFile) {
        std::string path;
        if (!AuxText(strings, coff::file_aux::kInPlaceText, coff::kAuxEntrySize,
                     coff::file_aux::kStringOffset, path))
            return false;
        if (m_owner != nullptr)
            m_owner->SetSourcePath(path);
    } else if (m_storageClass == coff::kClassExportedLabel || m_storageClass == coff::kClassLabel) {
        // Other storage classes keep size 0 and an empty type text.
        m_size = platform::LoadLE32(&m_aux[coff::typed_aux::kSize]);
        if (!AuxText(strings, coff::typed_aux::kTypeText, coff::typed_aux::kTypeTextSize,
                     coff::typed_aux::kStringOffset, m_typeText))
            return false;
    }
    return true;
}

bool CObjectSymbol::IsDefinedGlobal() const {
    return m_storageClass == coff::kClassExportedLabel && m_section != coff::kSectionNone &&
           m_section != coff::kSectionDebug;
}

int CObjectSymbol::Compare(const CObjectSymbol& other, int mode) const {
    // Any mode other than by-address compares by name.
    if (mode == kCompareByAddress) {
        const std::uint32_t a = GetAddress();
        const std::uint32_t b = other.GetAddress();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // The compare result is folded to -1, 0 or 1.
    const int result = m_name.compare(other.m_name);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

void CObjectSymbol::WriteMap(COutputFile& file) const {
    // GetAddress already includes the displacement, so the row shows the final address.
    file.FormatLine("%04X  %s", unsigned(GetAddress()), m_name.c_str());
}
