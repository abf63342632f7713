/*
 * Keeps one SECTIONS entry from its parsed line to its placed result. ProcessToken, fed by the
 * directive body, runs a small state machine over the tokens after the entry's name and records
 * either a range name or a fixed address as the load location. Allocate reads m_range and the
 * inputs, so SetRange, AddInput and AddEmptyInput must come before it. Allocate fills m_start and
 * m_size, which IsDisjoint and WriteMap read, while Relocate and ExtractImage walk the inputs in
 * the order they were added.
 */
#include "linker/CommandSection.h"

#include "linker/MemoryRange.h"
#include "linker/ObjectSection.h"
#include "linker/OutputFile.h"
#include "platform/Format.h"
#include "platform/HexImageFile.h"

CCommandSection::CCommandSection(std::string_view name, std::string_view source)
    : m_name(name), m_source(source) {}

// Whitespace is skipped here so the states only see words and delimiters; a failure also sets
// *done, so the entry ends at its first error.
bool CCommandSection::ProcessToken(const CCommandToken& token, bool* done) {
    *done = false;
    if (token.Compare("\n") == 0) {
        *done = true;
        return true;
    }
    if (token.IsWhitespace())
        return true;
    if (!ProcessInState(token)) {
        *done = true;
        return false;
    }
    return true;
}

bool CCommandSection::ProcessInState(const CCommandToken& token) {
    // For "Int_Vect: load=0FFE0h", after the name, ":" moves to Key, "load" to Equals and "=" to
    // Value. "0FFE0h" starts with a digit, so ParseNumber reads it in base 16 as 0xFFE0, and the
    // state returns to Key, where a later load= on the line replaces the earlier one.
    switch (m_state) {
    case State::AfterName:
        if (token.Compare(":") != 0)
            return SyntaxError(token, "Expected ':'");
        m_state = State::Key;
        return true;
    case State::Key:
        // Other words (run=, align=) are accepted without effect.
        if (token.Compare("load") == 0)
            m_state = State::Equals;
        return true;
    case State::Equals:
        if (token.Compare("=") != 0)
            return SyntaxError(token, "Expected '='");
        m_state = State::Value;
        return true;
    case State::Value:
        // Only a token that starts with a digit is an address; any other token is taken as a range
        // name.
        if (token.IsDigit()) {
            std::uint32_t address = 0;
            if (!token.ParseNumber(&address))
                return SyntaxError(token, "Could not convert value " + token.GetText());
            SetLoadAddress(address);
        } else {
            SetLoadRange(token.GetText());
        }
        m_state = State::Key;
        return true;
    }
    return false;
}

bool CCommandSection::SyntaxError(const CCommandToken& token, const std::string& what) {
    m_error.Set(platform::Format("Syntax error on line %d: %s", token.GetLine(), what.c_str()));
    return false;
}

void CCommandSection::SetLoadRange(std::string_view name) {
    // kNoStart marks the start as unknown until Allocate reads the range's next free address.
    m_load = name;
    m_start = kNoStart;
    m_fixed = false;
    m_loadGiven = true;
}

void CCommandSection::SetLoadAddress(std::uint32_t address) {
    // m_next starts at the address itself, so the first block lands exactly there; 0xFFE0 gives
    // the text "FFE0h".
    m_load = platform::Format("%04Xh", unsigned(address));
    m_start = address;
    m_next = address;
    m_fixed = true;
    m_loadGiven = true;
}

bool CCommandSection::IsLoadDefined() {
    if (m_loadGiven)
        return true;
    m_error.Set("No defined load location");
    return false;
}

bool CCommandSection::IsLoadValid() {
    if (!IsLoadDefined())
        return false;
    // Only fixed entries are checked, since a range entry's start comes from its range.
    if (m_fixed && (m_start & 1) != 0) {
        m_error.Set("Not word-aligned");
        return false;
    }
    return true;
}

bool CCommandSection::Allocate() {
    // Refused for want of a load= (reported then): its sections go nowhere.
    if (!m_loadGiven)
        return true;
    // A range entry starts where its range is free now, so an entry with no inputs still reports
    // that address.
    if (!m_fixed && m_range != nullptr)
        m_start = m_range->GetNextFree();
    // m_size runs from the first section's address to the end of the last, alignment gaps
    // included: a last section of 2 bytes at 0x1004 behind a start of 0x1000 gives 6.
    m_size = 0;
    std::size_t empty = 0;
    // m_emptyInputs is ordered by position, because AddEmptyInput records the growing input count;
    // the lambda advances "empty" and gives each empty section at this position the address the
    // next real block would get.
    const auto placeEmpty = [this, &empty](std::size_t position) {
        for (; empty < m_emptyInputs.size() && m_emptyInputs[empty].first == position; ++empty)
            m_emptyInputs[empty].second->SetAddress(NextBlockAddress());
    };
    for (std::size_t i = 0; i < m_inputs.size(); ++i) {
        placeEmpty(i);
        CObjectSection* section = m_inputs[i];
        std::uint32_t address = 0;
        if (!AllocateBlock(section->GetSize(), &address))
            return false;
        section->SetAddress(address);
        if (i == 0)
            m_start = address;
        m_size = address + section->GetSize() - m_start;
    }
    // Empty sections added after the last input get their address here.
    placeEmpty(m_inputs.size());
    return true;
}

std::uint32_t CCommandSection::NextBlockAddress() const {
    if (!m_fixed)
        return m_range != nullptr ? std::uint32_t(EvenAddress(m_range->GetNextFree())) : m_start;
    return m_allocated ? std::uint32_t(EvenAddress(m_next)) : m_next;
}

bool CCommandSection::AllocateBlock(std::uint32_t size, std::uint32_t* address) {
    *address = 0;
    if (!m_fixed) {
        if (m_range == nullptr) {
            m_error.Set(platform::Format("Section %s has no memory range", m_name.c_str()));
            return false;
        }
        return m_range->Allocate(size, address) || platform::RelayError(m_error, *m_range);
    }
    // The fixed address is taken as given; the sections behind it start even.
    const std::uint64_t start = m_allocated && size != 0 ? EvenAddress(m_next) : m_next;
    // The sum is taken in 64 bits, so a block near the top of the 32-bit space cannot wrap past
    // the check.
    if (start + size > CMemoryRange::kAddressSpace) {
        m_error.Set(
            platform::Format("Allocation in section %s exceeds physical memory", m_name.c_str()));
        return false;
    }
    *address = std::uint32_t(start);
    m_next = std::uint32_t(start + size);
    // A zero-size block neither moves m_next nor counts as placed, so the first real block still
    // starts at the given address.
    m_allocated = m_allocated || size != 0;
    return true;
}

Flow CCommandSection::Relocate(const CArrayObjectSymbol& globals) {
    for (CObjectSection* section : m_inputs) {
        if (ShouldStop(section->Relocate(globals)))
            return Flow::Stop;
    }
    return Flow::GoOn;
}

bool CCommandSection::ExtractImage(CHexImageFile& image) {
    for (const CObjectSection* section : m_inputs) {
        // Sections without bytes or without data add no bytes to the image.
        if (section->GetSize() == 0 || section->GetData() == nullptr)
            continue;
        if (!image.AddData(section->GetData(), section->GetNewAddress(), section->GetSize()))
            return platform::RelayError(m_error, image);
    }
    return true;
}

bool CCommandSection::IsDisjoint(const CCommandSection& other) const {
    // An entry without bytes takes no address, so it cannot collide.
    if (m_size == 0 || other.m_size == 0)
        return true;
    // Last addresses are inclusive and computed in 64 bits: start 0x1000 with size 0x10 ends at
    // 0x100F, so an entry starting at 0x1010 is disjoint.
    const std::uint64_t last = std::uint64_t(m_start) + m_size - 1;
    const std::uint64_t otherLast = std::uint64_t(other.m_start) + other.m_size - 1;
    return last < other.m_start || otherLast < m_start;
}

void CCommandSection::WriteMap(COutputFile& file) const {
    // Start and size print as four hex digits, followed by a blank line, each input's own rows and
    // another blank line.
    file.FormatLine("    %16s  %04X  %04X", m_name.c_str(), unsigned(m_start), unsigned(m_size));
    file.WriteLine("");
    for (const CObjectSection* section : m_inputs)
        section->WriteMap(file);
    file.WriteLine("");
}
