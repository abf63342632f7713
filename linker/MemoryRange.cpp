/*
 * Parses one MEMORY directive entry, token by token, into a named address range, then checks the
 * range and hands out addresses from it. ProcessToken passes each token to a state machine in
 * ProcessInState. That machine walks the name, an optional flag list in parentheses, a colon, and
 * then key=value pairs. Each value goes through ParseValue to one of the setters. Validate then
 * checks that an origin and a length were given and that the range fits the 64 KiB space. Allocate
 * moves m_nextFree forward, and SetOrigin resets it to the origin.
 */
#include "linker/MemoryRange.h"

#include "linker/OutputFile.h"
#include "platform/Format.h"

CMemoryRange::CMemoryRange(std::string_view name, std::string_view source)
    : m_name(name), m_source(source) {}

void CMemoryRange::SetOrigin(std::uint32_t origin) {
    m_origin = origin;
    // Allocation starts at the origin, so setting the origin again restarts allocation there and
    // forgets earlier allocations.
    m_nextFree = origin;
    m_originGiven = true;
}

void CMemoryRange::SetLength(std::uint32_t length) {
    m_length = length;
    m_lengthGiven = true;
}

void CMemoryRange::SetFill(std::uint32_t fill) {
    m_fill = fill;
    m_fillGiven = true;
}

bool CMemoryRange::ProcessToken(const CCommandToken& token, bool* done) {
    if (token.Compare("\n") == 0) {
        *done = true;
        return true;
    }
    if (!ProcessInState(token)) {
        *done = true;
        return false;
    }
    return true;
}

bool CMemoryRange::SyntaxError(const CCommandToken& token, const std::string& what) {
    m_error.Set(platform::Format("Syntax error on line %d: %s", token.GetLine(), what.c_str()));
    return false;
}

bool CMemoryRange::ProcessInState(const CCommandToken& token) {
    // Whitespace tokens never change the state, so any spacing between name, flags, colon, keys
    // and values is accepted.
    if (token.IsWhitespace())
        return true;
    switch (m_state) {
    case State::AfterName:
        // A ':' right after the name skips the flag list and keeps the default flags, all four
        // set.
        if (token.Compare("(") == 0)
            m_state = State::Flags;
        else if (token.Compare(":") == 0)
            m_state = State::Key;
        else
            return SyntaxError(token, "Expected ':' or '('");
        return true;
    case State::Flags:
        return ParseFlags(token);
    case State::CloseParenthesis:
        if (token.Compare(")") != 0)
            return SyntaxError(token, "Expected ')'");
        m_state = State::Colon;
        return true;
    case State::Colon:
        if (token.Compare(":") != 0)
            return SyntaxError(token, "Expected ':'");
        m_state = State::Key;
        return true;
    case State::Key:
        // Only the first character selects the key, so "origin", "org" and "o" all select the
        // origin; a word starting with any other letter leaves the state at Key.
        switch (token.GetText()[0]) {
        case 'o':
            m_state = State::OriginEquals;
            break;
        case 'l':
            m_state = State::LengthEquals;
            break;
        case 'f':
            m_state = State::FillEquals;
            break;
        default:
            break; // other words, commas included, are skipped
        }
        return true;
    case State::OriginEquals:
    case State::LengthEquals:
    case State::FillEquals:
        if (token.Compare("=") != 0)
            return SyntaxError(token, "Expected '='");
        // Each ...Equals state leads to its matching ...Value state.
        m_state = m_state == State::OriginEquals   ? State::OriginValue
                  : m_state == State::LengthEquals ? State::LengthValue
                                                   : State::FillValue;
        return true;
    case State::OriginValue:
        return ParseValue(token, "origin", &CMemoryRange::SetOrigin);
    case State::LengthValue:
        return ParseValue(token, "length", &CMemoryRange::SetLength);
    case State::FillValue:
        return ParseValue(token, "fill", &CMemoryRange::SetFill);
    }
    return true;
}

// The single token after '(' is the whole flag list: up to four of I, R, W, X, in any order, each
// at most once. For example, "RX" gives kFlagRead | kFlagExecute = 5. Characters past the fourth
// are not examined, and the parsed set replaces the default of all flags.
bool CMemoryRange::ParseFlags(const CCommandToken& token) {
    // A delimiter here (as in "ROM():") is no flag letter either.
    std::uint16_t flags = 0;
    const std::string& text = token.GetText();
    for (std::size_t i = 0; i < text.size() && i < 4; ++i) {
        std::uint16_t bit = 0;
        switch (text[i]) {
        case 'I':
            bit = kFlagInit;
            break;
        case 'R':
            bit = kFlagRead;
            break;
        case 'W':
            bit = kFlagWrite;
            break;
        case 'X':
            bit = kFlagExecute;
            break;
        default:
            return SyntaxError(token, platform::Format("Unexpected flag %c", text[i]));
        }
        if ((flags & bit) != 0)
            return SyntaxError(token, platform::Format("Duplicate flag %c", text[i]));
        flags |= bit;
    }
    m_flags = flags;
    // The flag list is one token, so the next token must close it.
    m_state = State::CloseParenthesis;
    return true;
}

// Converts the token with CCommandToken::ParseNumber and stores it through the given setter; the
// state then returns to Key so that more pairs may follow. On failure the state is left as it is.
bool CMemoryRange::ParseValue(const CCommandToken& token, const char* key,
                              void (CMemoryRange::*set)(std::uint32_t)) {
    std::uint32_t value = 0;
    if (!token.ParseNumber(&value))
        return SyntaxError(
            token, platform::Format("Unable to parse %s value %s", key, token.GetText().c_str()));
    (this->*set)(value);
    m_state = State::Key;
    return true;
}

// The checks run in order and only the first failure is recorded: origin 0F001h reports the
// alignment error even if the range also runs past 64 KiB. Origin 0F000h with length 01000h gives
// GetEnd 10000h, equal to kAddressSpace, and passes.
bool CMemoryRange::Validate() {
    if (!m_originGiven)
        m_error.Set("No defined origin");
    else if (!m_lengthGiven)
        m_error.Set("No defined length");
    else if ((m_origin & 1) != 0)
        m_error.Set("Not word-aligned");
    else if (m_origin >= kAddressSpace || GetEnd() > kAddressSpace)
        m_error.Set("Exceeds physical memory");
    else
        return true;
    return false;
}

// Example: next free 0F003h and size 4 give start 0F004h; a range ending at 0F008h or later
// accepts it, and next free becomes 0F008h. The sum is taken in 64 bits so that a large size
// cannot wrap past the end check. On failure *address is 0 and next free is unchanged.
bool CMemoryRange::Allocate(std::uint32_t size, std::uint32_t* address) {
    *address = 0;
    const std::uint64_t start = size == 0 ? m_nextFree : EvenAddress(m_nextFree);
    if (start + size > GetEnd()) {
        m_error.Set(platform::Format("Allocation exceeds MEMORY directive %s in %s", m_name.c_str(),
                                     m_source.c_str()));
        return false;
    }
    *address = std::uint32_t(start);
    m_nextFree = std::uint32_t(start + size);
    return true;
}

bool CMemoryRange::Intersects(std::uint64_t address, std::uint64_t last) const {
    // last is the inclusive last address. The m_length test comes first, so GetEnd() - 1 is only
    // taken for a range that is not empty. Example: range 0F000h-0FFFFh and [0EFFEh, 0F001h]
    // intersect, since 0EFFEh <= 0FFFFh and 0F001h >= 0F000h.
    return m_length != 0 && address <= GetEnd() - 1 && last >= m_origin;
}

bool CMemoryRange::IsDisjoint(const CMemoryRange& other) const {
    if (m_length == 0 || other.m_length == 0)
        return true;
    // Two ranges are disjoint when one ends before the other starts, so touching ranges such as
    // 0-0FFh and 100h-1FFh are disjoint.
    return GetEnd() - 1 < other.m_origin || other.GetEnd() - 1 < m_origin;
}

// The attributes always take four columns in R, W, I, X order, with a space for each absent flag,
// so RX gives "R  X". The fill column stays blank unless a fill was given.
void CMemoryRange::WriteMap(COutputFile& file) const {
    std::string attributes;
    attributes += (m_flags & kFlagRead) != 0 ? 'R' : ' ';
    attributes += (m_flags & kFlagWrite) != 0 ? 'W' : ' ';
    attributes += (m_flags & kFlagInit) != 0 ? 'I' : ' ';
    attributes += (m_flags & kFlagExecute) != 0 ? 'X' : ' ';
    const std::string fill =
        m_fillGiven ? platform::Format("%04X", unsigned(m_fill)) : std::string();
    file.FormatLine("    %16s  %04X  %04X  %4s  %4s", m_name.c_str(), unsigned(m_origin),
                    unsigned(m_length), attributes.c_str(), fill.c_str());
}
