/*
 * Holds the assembler's opcode rows and resolves a source mnemonic to one of them. Add appends
 * rows. SortByName puts them in name order and files each mnemonic as a 64-bit key, both in m_keys
 * and in a 256-slot open-addressed hash table. Find folds the mnemonic to lower case and splits
 * off a one-letter size suffix. It then looks the key up with a hash probe, or by bisecting m_keys
 * once the table is marked full. When the rows are unsorted or a mnemonic exceeds eight bytes, it
 * uses FindByName instead. The row it finds then checks the suffix and operands through Prepare.
 */
#include "assembler/ArrayAsmOpcode.h"

#include <algorithm>
#include <utility>

#include "assembler/SourceLine.h"
#include "platform/Format.h"

namespace {

// One built-in row; operandTemplate is the fixed operand text an emulated instruction stands for,
// empty for native ones.
struct StandardRow {
    const char* mnemonic;
    uint16_t opcode;
    int kind;
    bool sizes;
    const char* operandTemplate;
};

// Native instructions first, then the emulated ones with the native
// instruction and fixed operands they stand for.
constexpr StandardRow kStandardRows[] = {
    {"rrc", 0x1000, CAsmOpcode::Native, true, ""},
    {"swpb", 0x1080, CAsmOpcode::Native, false, ""},
    {"rra", 0x1100, CAsmOpcode::Native, true, ""},
    {"sxt", 0x1180, CAsmOpcode::Native, false, ""},
    {"push", 0x1200, CAsmOpcode::Native, true, ""},
    {"call", 0x1280, CAsmOpcode::Native, false, ""},
    {"reti", 0x1300, CAsmOpcode::Native, false, ""},
    {"jne", 0x2000, CAsmOpcode::Native, false, ""},
    {"jnz", 0x2000, CAsmOpcode::Native, false, ""},
    {"jeq", 0x2400, CAsmOpcode::Native, false, ""},
    {"jz", 0x2400, CAsmOpcode::Native, false, ""},
    {"jnc", 0x2800, CAsmOpcode::Native, false, ""},
    {"jlo", 0x2800, CAsmOpcode::Native, false, ""},
    {"jc", 0x2C00, CAsmOpcode::Native, false, ""},
    {"jhs", 0x2C00, CAsmOpcode::Native, false, ""},
    {"jn", 0x3000, CAsmOpcode::Native, false, ""},
    {"jge", 0x3400, CAsmOpcode::Native, false, ""},
    {"jl", 0x3800, CAsmOpcode::Native, false, ""},
    {"jmp", 0x3C00, CAsmOpcode::Native, false, ""},
    {"mov", 0x4000, CAsmOpcode::Native, true, ""},
    {"add", 0x5000, CAsmOpcode::Native, true, ""},
    {"addc", 0x6000, CAsmOpcode::Native, true, ""},
    {"subc", 0x7000, CAsmOpcode::Native, true, ""},
    {"sub", 0x8000, CAsmOpcode::Native, true, ""},
    {"cmp", 0x9000, CAsmOpcode::Native, true, ""},
    {"dadd", 0xA000, CAsmOpcode::Native, true, ""},
    {"bit", 0xB000, CAsmOpcode::Native, true, ""},
    {"bic", 0xC000, CAsmOpcode::Native, true, ""},
    {"bis", 0xD000, CAsmOpcode::Native, true, ""},
    {"xor", 0xE000, CAsmOpcode::Native, true, ""},
    {"and", 0xF000, CAsmOpcode::Native, true, ""},
    {"adc", 0x6000, CAsmOpcode::TemplateFirst, true, "#0"},
    {"dadc", 0xA000, CAsmOpcode::TemplateFirst, true, "#0"},
    {"dec", 0x8000, CAsmOpcode::TemplateFirst, true, "#1"},
    {"decd", 0x8000, CAsmOpcode::TemplateFirst, true, "#2"},
    {"inc", 0x5000, CAsmOpcode::TemplateFirst, true, "#1"},
    {"incd", 0x5000, CAsmOpcode::TemplateFirst, true, "#2"},
    {"sbc", 0x7000, CAsmOpcode::TemplateFirst, true, "#0"},
    {"inv", 0xE000, CAsmOpcode::TemplateFirst, true, "#0FFFFh"},
    {"not", 0xE000, CAsmOpcode::TemplateFirst, true, "#0FFFFh"},
    {"rla", 0x5000, CAsmOpcode::OperandTwice, true, ""},
    {"rlc", 0x6000, CAsmOpcode::OperandTwice, true, ""},
    {"clr", 0x4000, CAsmOpcode::TemplateFirst, true, "#0"},
    {"clrc", 0xC000, CAsmOpcode::NoOperands, false, "#1,SR"},
    {"clrn", 0xC000, CAsmOpcode::NoOperands, false, "#4,SR"},
    {"clrz", 0xC000, CAsmOpcode::NoOperands, false, "#2,SR"},
    {"pop", 0x4000, CAsmOpcode::TemplateFirst, true, "@SP+"},
    {"setc", 0xD000, CAsmOpcode::NoOperands, false, "#1,SR"},
    {"setn", 0xD000, CAsmOpcode::NoOperands, false, "#4,SR"},
    {"setz", 0xD000, CAsmOpcode::NoOperands, false, "#2,SR"},
    {"tst", 0x9000, CAsmOpcode::TemplateFirst, true, "#0"},
    {"br", 0x4000, CAsmOpcode::TemplateLast, false, "PC"},
    {"branch", 0x4000, CAsmOpcode::TemplateLast, false, "PC"},
    {"dint", 0xC000, CAsmOpcode::NoOperands, false, "#8,SR"},
    {"eint", 0xD000, CAsmOpcode::NoOperands, false, "#8,SR"},
    {"nop", 0x4000, CAsmOpcode::NoOperands, false, "R3,R3"},
    {"ret", 0x4000, CAsmOpcode::NoOperands, false, "@SP+,PC"},
    {"or", 0xD000, CAsmOpcode::Native, true, ""},
};
// Pins the table at 58 rows, so adding or dropping a row fails the build until this count changes
// too.
static_assert(std::size(kStandardRows) == 58);

// Bounds on the mnemonic as written, size suffix included: "mov.b" (5) passes, "branch.w" (8) is
// rejected before any lookup.
constexpr std::size_t kMinMnemonicLength = 2;
constexpr std::size_t kMaxMnemonicLength = 6;

} // namespace

// NUL is the padding byte of a key, so a name holding one could share a key with a shorter name.
bool CArrayAsmOpcode::FitsKey(std::string_view mnemonic) {
    return mnemonic.size() <= kKeyLength && mnemonic.find('\0') == std::string_view::npos;
}

// Bytes go most significant first, zero-padded: "mov" gives 0x6D6F760000000000, and "mova" sorts
// after it because 0x61 exceeds the padding 0.
uint64_t CArrayAsmOpcode::KeyOf(std::string_view mnemonic) {
    uint64_t key = 0;
    for (std::size_t i = 0; i < kKeyLength; ++i)
        key = key << 8 | (i < mnemonic.size() ? uint8_t(mnemonic[i]) : 0u);
    return key;
}

namespace {

std::size_t SlotOf(uint64_t key, std::size_t slots) {
    // The top byte of the product gives 0 to 255; the mask assumes slots is a power of two.
    return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 56) & (slots - 1);
}

} // namespace

void CArrayAsmOpcode::HashKey(uint64_t key, std::size_t row) {
    // Filing this key would fill more than half of the slots, so the count is set to kHashSlots
    // instead. FindByKey then bisects, and every later call returns here because 2 * 257 > 256.
    if (2 * (m_hashedCount + 1) > kHashSlots) {
        m_hashedCount = kHashSlots; // full: the bisection answers
        return;
    }
    // Linear probing; it ends because at most half the slots are used, so an empty slot is always
    // reached.
    for (std::size_t slot = SlotOf(key, kHashSlots);; slot = (slot + 1) & (kHashSlots - 1)) {
        KeySlot& entry = m_hashed[slot];
        if (entry.row == 0) {
            // Row index plus one, so that 0 marks an empty slot.
            entry = KeySlot{key, uint32_t(row + 1)};
            ++m_hashedCount;
            return;
        }
        if (entry.key == key)
            return;
    }
}

CAsmOpcode* CArrayAsmOpcode::FindByKey(uint64_t key) const {
    // This runs only while the rows are sorted and keyed, and keys sort as mnemonics do.
    // lower_bound returns the first of equal keys, the same row the hash table keeps.
    if (2 * m_hashedCount > kHashSlots) {
        const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key);
        return it != m_keys.end() && *it == key ? m_rows[std::size_t(it - m_keys.begin())].get()
                                                : nullptr;
    }
    // An empty slot before the key proves the mnemonic absent.
    for (std::size_t slot = SlotOf(key, kHashSlots);; slot = (slot + 1) & (kHashSlots - 1)) {
        const KeySlot& entry = m_hashed[slot];
        if (entry.row == 0)
            return nullptr;
        if (entry.key == key)
            return m_rows[entry.row - 1].get();
    }
}

// One mnemonic that cannot be keyed turns keying off for the whole table, leaving FindByName to
// bisect or scan the rows.
void CArrayAsmOpcode::RebuildKeys() {
    m_keys.clear();
    m_hashed.fill(KeySlot{});
    m_hashedCount = 0;
    m_keyed = true;
    for (const auto& row : m_rows) {
        if (!FitsKey(row->GetMnemonic())) {
            m_keyed = false;
            m_keys.clear();
            return;
        }
        m_keys.push_back(KeyOf(row->GetMnemonic()));
        HashKey(m_keys.back(), m_keys.size() - 1);
    }
}

void CArrayAsmOpcode::RemoveAll() {
    m_rows.clear();
    m_keys.clear();
    m_hashed.fill(KeySlot{});
    m_hashedCount = 0;
    // An empty table counts as sorted and keyed, so later in-order Adds file keys straight away.
    m_keyed = true;
    m_sorted = true;
}

int CArrayAsmOpcode::Add(std::string mnemonic, uint16_t baseOpcode, int kind, bool sizeAllowed,
                         std::string operandTemplate) {
    // Equal neighbours keep the order; only a smaller name after a larger, such as "add" after
    // "mov", breaks it.
    if (!m_rows.empty() && m_rows.back()->GetMnemonic() > mnemonic)
        m_sorted = false;
    if (m_keyed && FitsKey(mnemonic)) {
        m_keys.push_back(KeyOf(mnemonic));
        // Hashing only in order keeps the first of equal rows filed; unsorted rows are refiled by
        // SortByName.
        if (m_sorted)
            HashKey(m_keys.back(), m_keys.size() - 1);
    } else {
        // Keying stays off until RebuildKeys, since m_keys no longer lines up with the rows.
        m_keyed = false;
    }
    m_rows.push_back(std::make_unique<CAsmOpcode>(std::move(mnemonic), baseOpcode, kind,
                                                  sizeAllowed, std::move(operandTemplate)));
    return int(m_rows.size()) - 1;
}

void CArrayAsmOpcode::SortByName() {
    // Stable, so among rows with one mnemonic the first added stays first and is the one every
    // lookup returns.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const auto& a, const auto& b) {
        return a->GetMnemonic() < b->GetMnemonic();
    });
    m_sorted = true;
    RebuildKeys();
}

void CArrayAsmOpcode::AddStandardRows() {
    // The rows are not in name order ("reti" precedes "jne"), so Add clears m_sorted; the sort
    // below restores it and refiles the keys.
    for (const StandardRow& row : kStandardRows)
        Add(row.mnemonic, row.opcode, row.kind, row.sizes, row.operandTemplate);
    SortByName();
}

CAsmOpcode* CArrayAsmOpcode::Fail(std::string message) {
    m_error.Set(std::move(message));
    return nullptr;
}

// Letters are folded by setting bit 20h, so "MOV.B" and "mov.b" are one
// mnemonic; a '.' may only stand right before the size letter.
bool CArrayAsmOpcode::ParseMnemonic(std::string_view mnemonic) {
    // m_parsed has eight bytes, so the longest accepted mnemonic must fit there.
    static_assert(kMaxMnemonicLength <= kKeyLength);
    // Reset first, so a rejected mnemonic keeps no size letter or key from the previous line.
    m_parsedLength = 0;
    m_parsedKey = 0;
    m_sizeLetter = 0;
    if (mnemonic.size() < kMinMnemonicLength || mnemonic.size() > kMaxMnemonicLength)
        return false;
    bool parsed = true;
    for (std::size_t i = 0; i < mnemonic.size(); ++i) {
        if (mnemonic[i] == '.') {
            // The dot must be second to last, leaving exactly one size letter: "mov.b" passes,
            // while "mov." and "mov.bx" fail.
            parsed = i + 2 == mnemonic.size();
            if (parsed)
                m_sizeLetter = char(mnemonic[i + 1] | 0x20);
            break;
        }
        const char folded = char(mnemonic[i] | 0x20);
        m_parsed[m_parsedLength++] = folded;
        m_parsedKey = m_parsedKey << 8 | uint8_t(folded);
    }
    // This left-aligns the bytes as KeyOf does: "MOV.B" leaves "mov" in three bytes, shifted 40
    // bits to equal KeyOf("mov").
    m_parsedKey <<= 8 * (kKeyLength - m_parsedLength);
    return parsed;
}

CAsmOpcode* CArrayAsmOpcode::Find(const CSourceLine& line) {
    if (!line.HasMnemonic())
        return Fail("No opcode");
    return Find(line.GetMnemonic(), line.GetOperands());
}

CAsmOpcode* CArrayAsmOpcode::Find(std::string_view mnemonic, std::string_view operands) {
    if (mnemonic.empty())
        return Fail("No opcode");
    CAsmOpcode* row = nullptr;
    // Only folded text is looked up, so a row added with capital letters is reachable through
    // FindByName alone.
    if (ParseMnemonic(mnemonic))
        row = m_sorted && m_keyed ? FindByKey(m_parsedKey)
                                  : FindByName(std::string_view(m_parsed.data(), m_parsedLength));
    // The error quotes the mnemonic as written, not folded.
    if (!row)
        return Fail(
            platform::Format("Unrecognized opcode %.*s", int(mnemonic.size()), mnemonic.data()));
    // On failure the row's own error text is relayed into m_error.
    if (!row->Prepare(m_sizeLetter, operands)) {
        platform::RelayError(m_error, *row);
        return nullptr;
    }
    return row;
}

CAsmOpcode* CArrayAsmOpcode::FindByName(std::string_view mnemonic) const {
    if (m_sorted && m_keyed) {
        // Every row fits a key here, so a name that cannot be keyed is surely absent.
        return FitsKey(mnemonic) ? FindByKey(KeyOf(mnemonic)) : nullptr;
    }
    // Unsorted rows are scanned in order, and the first match wins.
    if (!m_sorted) {
        for (const auto& row : m_rows)
            if (row->GetMnemonic() == mnemonic)
                return row.get();
        return nullptr;
    }
    // Sorted but unkeyed: lower_bound yields the first of equal mnemonics, the same row the hash
    // table would give.
    auto it = std::lower_bound(
        m_rows.begin(), m_rows.end(), mnemonic,
        [](const auto& row, std::string_view name) { return row->GetMnemonic() < name; });
    return it != m_rows.end() && (*it)->GetMnemonic() == mnemonic ? it->get() : nullptr;
}
