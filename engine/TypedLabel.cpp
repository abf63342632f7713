/*
 * Implements the watchable debug label. Create and Parse fill its fields, Compare gives a
 * sign-only three-way result in one of six orders, and Clone, CloneLabel and CreateNew make copies
 * or blanks of the same class. Parse reads the row from left to right and stores each field as
 * soon as it has been read. The first field that is missing or unreadable is reported through
 * SetError, and Parse returns false.
 */
#include "engine/TypedLabel.h"

#include "platform/AsciiCase.h"
#include "platform/Format.h"
#include "platform/Scan.h"

namespace {

// Reduces any int to -1, 0 or 1. For example, a compare result of 17 becomes 1.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Uses only operator<, so T needs nothing more. With a=3 and b=5 the result is 0 - 1 = -1.
template <typename T> int ThreeWay(const T& a, const T& b) {
    return (b < a) - (a < b);
}

// Byte-wise comparison, as the C library's strcmp orders.
int CompareExact(const std::string& a, const std::string& b) {
    return Sign(a.compare(b));
}

} // namespace

std::unique_ptr<CTypedLabel> CTypedLabel::Create(const std::string& fileName,
                                                 const std::string& name) {
    auto label = std::make_unique<CTypedLabel>();
    label->m_fileName = fileName;
    label->m_name = name;
    return label;
}

bool CTypedLabel::Fail(std::string text) {
    SetError(std::move(text));
    return false;
}

// Example: "count,2,1F00,2,int" gives name "count", file index 2, address 0x1F00, size 2 and
// format "int". Each field runs from one past the previous comma up to the next comma.
bool CTypedLabel::Parse(const std::string& row) {
    const std::size_t nameEnd = row.find(',');
    if (nameEnd == std::string::npos)
        return Fail(platform::Format("Could not extract typed label name from %s", row.c_str()));
    m_name = row.substr(0, nameEnd);

    const std::size_t indexEnd = row.find(',', nameEnd + 1);
    if (nameEnd + 1 == row.size() || indexEnd == std::string::npos)
        return Fail(platform::Format("Could not extract file index from %s", row.c_str()));
    int fileIndex = 0;
    // A zero result from the scanner is taken as a failure to read the field.
    if (platform::ScanDecimal(std::string_view(row).substr(nameEnd + 1, indexEnd - nameEnd - 1),
                              fileIndex) == 0)
        return Fail(platform::Format("Could not parse file index from %s", row.c_str()));
    m_fileIndex = fileIndex;

    const std::size_t addressEnd = row.find(',', indexEnd + 1);
    if (indexEnd + 1 == row.size() || addressEnd == std::string::npos)
        return Fail(platform::Format("Could not extract label address from %s", row.c_str()));
    std::uint32_t address = 0;
    if (platform::ScanHex(std::string_view(row).substr(indexEnd + 1, addressEnd - indexEnd - 1),
                          address) == 0)
        return Fail(platform::Format("Could not parse label address from %s", row.c_str()));
    m_address = address;

    const std::size_t sizeEnd = row.find(',', addressEnd + 1);
    if (addressEnd + 1 == row.size() || sizeEnd == std::string::npos)
        return Fail(platform::Format("Could not extract label size from %s", row.c_str()));
    std::uint32_t size = 0;
    if (platform::ScanHex(std::string_view(row).substr(addressEnd + 1, sizeEnd - addressEnd - 1),
                          size) == 0)
        return Fail(platform::Format("Could not parse label size from %s", row.c_str()));
    m_byteSize = size;

    if (sizeEnd + 1 == row.size())
        return Fail(platform::Format("Could not extract label format from %s", row.c_str()));
    // Everything after the fourth comma is the format, so "x,1,200,4,char, const" keeps "char,
    // const" whole.
    m_format = row.substr(sizeEnd + 1);
    return true;
}

// Every order except kByNameNoCase is byte-wise on strings, so "b" sorts before "a" only when both
// compare case-blind.
int CTypedLabel::Compare(const CTypedLabel& other, int mode) const {
    switch (mode) {
    case kByNameNoCase:
        return Sign(platform::AsciiCompareNoCase(m_name, other.m_name));
    case kByFileIndex:
        return ThreeWay(m_fileIndex, other.m_fileIndex);
    case kByFormat:
        return CompareExact(m_format, other.m_format);
    case kByFileName:
        return CompareExact(m_fileName, other.m_fileName);
    case kByFileNameThenName:
        // Labels are grouped by file name, and the name breaks ties only inside a file.
        if (const int byFile = CompareExact(m_fileName, other.m_fileName); byFile != 0)
            return byFile;
        return CompareExact(m_name, other.m_name);
    default:
        return CompareExact(m_name, other.m_name);
    }
}

int CTypedLabel::CompareFileIndex(int index) const {
    return ThreeWay(m_fileIndex, index);
}

// Delegates to CloneLabel, so the copy also carries the file name, file index and watched flag
// that the base class Clone would drop.
std::unique_ptr<CWatchItem> CTypedLabel::Clone() const {
    return CloneLabel();
}

std::unique_ptr<CWatchItem> CTypedLabel::CreateNew() const {
    return std::make_unique<CTypedLabel>();
}

// CopyTo carries over name, format, address and size, and the label fields follow. The last-error
// text is not copied.
std::unique_ptr<CTypedLabel> CTypedLabel::CloneLabel() const {
    auto copy = std::make_unique<CTypedLabel>();
    CopyTo(*copy);
    copy->m_fileName = m_fileName;
    copy->m_fileIndex = m_fileIndex;
    copy->m_watched = m_watched;
    return copy;
}
