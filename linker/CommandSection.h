#pragma once
// One entry of a SECTIONS directive, such as ".text: load=ROM" or
// "Int_Vect: load=0FFE0h": where the object sections of that name go, and,
// once the link has placed them, where they went.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "linker/CommandToken.h"
#include "platform/ErrorText.h"

class CMemoryRange;
class CObjectSection;
class CArrayObjectSymbol;
class CHexImageFile;
class COutputFile;

class CCommandSection {
public:
    // The start of an entry that goes into a range, until allocation.
    static constexpr std::uint32_t kNoStart = 0xFFFFFFFF;

    CCommandSection(std::string_view name, std::string_view source);

    // One token of the entry's line. The line-feed token ends the entry
    // (*done, true); a failing state ends it too (*done, false).
    [[nodiscard]] bool ProcessToken(const CCommandToken& token, bool* done);

    void SetLoadRange(std::string_view name);
    void SetLoadAddress(std::uint32_t address);
    // False with "No defined load location" when no load= was read.
    [[nodiscard]] bool IsLoadDefined();
    // IsLoadDefined, and a fixed address must be even ("Not word-aligned"),
    // as a MEMORY origin must: a word placed there could not be read.
    [[nodiscard]] bool IsLoadValid();

    void SetRange(CMemoryRange* range) { m_range = range; }
    void AddInput(CObjectSection* section) { m_inputs.push_back(section); }
    // A section without bytes, which takes no place: allocation gives it the
    // address where it would have started among the inputs added so far, so
    // that its labels still have one.
    void AddEmptyInput(CObjectSection* section) {
        m_emptyInputs.push_back({m_inputs.size(), section});
    }

    // Places the input sections one behind the other, each at an even
    // address, from the range's next free address or from the fixed address
    // (where the first one starts as it is given), and moves each one there.
    // The entry then starts at its first section and ends behind its last.
    // An entry without load= (refused by the validation) places nothing.
    [[nodiscard]] bool Allocate();
    [[nodiscard]] bool AllocateBlock(std::uint32_t size, std::uint32_t* address);
    // Relocates the input sections in order; stops at the first that says stop.
    Flow Relocate(const CArrayObjectSymbol& globals);
    // The bytes of every input section that has data, at its new address.
    [[nodiscard]] bool ExtractImage(CHexImageFile& image);
    // No address in common; an empty entry occupies no address.
    [[nodiscard]] bool IsDisjoint(const CCommandSection& other) const;
    // The entry's rows of the map's SECTION ALLOCATION MAP block.
    void WriteMap(COutputFile& file) const;

    const std::string& GetName() const { return m_name; }
    const std::string& GetSource() const { return m_source; }
    const std::string& GetLoad() const { return m_load; }
    [[nodiscard]] bool IsLoadGiven() const { return m_loadGiven; }
    // A fixed address rather than a range name.
    [[nodiscard]] bool IsFixed() const { return m_fixed; }
    std::uint32_t GetStart() const { return m_start; }
    std::uint32_t GetSize() const { return m_size; }
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    enum class State { AfterName, Key, Equals, Value };

    [[nodiscard]] bool ProcessInState(const CCommandToken& token);
    [[nodiscard]] bool SyntaxError(const CCommandToken& token, const std::string& what);
    // Where the next block with bytes would start, without taking it.
    [[nodiscard]] std::uint32_t NextBlockAddress() const;

    State m_state = State::AfterName;
    platform::ErrorText m_error;
    std::string m_name;
    std::string m_source;
    std::string m_load;
    bool m_loadGiven = false;
    bool m_fixed = false;
    std::uint32_t m_start = kNoStart;
    std::uint32_t m_next = 0;
    std::uint32_t m_size = 0;
    CMemoryRange* m_range = nullptr;
    // Not owned: the sections belong to their object files.
    std::vector<CObjectSection*> m_inputs;
    // Each with the number of inputs before it.
    std::vector<std::pair<std::size_t, CObjectSection*>> m_emptyInputs;
    // Whether a block was handed out yet (a fixed entry's first is not moved).
    bool m_allocated = false;
};
