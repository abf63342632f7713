#pragma once
// A list of symbols that owns them and gives them out in ascending byte
// order of their names (case-sensitive, as strcmp), the order the object's
// symbol table and every walk over the list need.
//
// Names are looked up through a hash index. The order is kept lazily: the
// symbols a source defines are appended, and the appended part is sorted and
// merged into the ordered part only when the list is walked, so that a
// source with hundreds of thousands of labels does not move the whole list
// at every label. The symbols live in a pool of blocks, so that a label costs
// no allocation of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/AsmSymbol.h"
#include "assembler/SymbolIndex.h"
#include "assembler/SymbolPool.h"
#include "platform/ErrorText.h"

class CSymbolCache;

class CArrayAsmSymbol {
public:
    CArrayAsmSymbol() : m_index(m_pool) {}
    CArrayAsmSymbol(const CArrayAsmSymbol&) = delete;
    CArrayAsmSymbol& operator=(const CArrayAsmSymbol&) = delete;

    // Ordered insertion; the symbol's position, or -1 with "Symbol %s already
    // defined" when the name is present (the symbol is then dropped). The
    // symbol moves into the list.
    [[nodiscard]] int Add(std::unique_ptr<CAsmSymbol> symbol);
    // The same without the position, which the list then need not know yet:
    // false with the same text on a duplicate.
    [[nodiscard]] bool Insert(std::unique_ptr<CAsmSymbol> symbol);
    // The symbol of that name, or null; hash is CSymbolIndex::Hash of the
    // name, taken once for several lists.
    [[nodiscard]] CAsmSymbol* Find(std::string_view name) const;
    [[nodiscard]] CAsmSymbol* Find(std::string_view name, uint32_t hash) const {
        return m_indexReleased ? FindOrdered(name) : m_index.Find(name, hash);
    }
    // Has the place of name in the index fetched from memory: a hint.
    void Prefetch(std::string_view name) const { m_index.Prefetch(name); }
    // Room for this many symbols more, in the index and the pool, made at
    // once rather than as they come.
    void Reserve(std::size_t count);
    // The names are seldom looked up from now on (the list is being
    // written): the index gives its memory back for what follows (the sort,
    // the symbol records), and look-ups bisect the ordered list until a
    // symbol is added, which files every name anew.
    void ReleaseIndex();

    // A new symbol of that kind (value 0) inserted; null with "Symbol %s
    // already defined" on a duplicate, existing then being the symbol that
    // has the name (one look-up for both the test and the insertion).
    [[nodiscard]] CAsmSymbol* Create(std::string_view name, int kind, uint16_t section,
                                     CAsmSymbol*& existing);
    [[nodiscard]] CAsmSymbol* Create(std::string_view name, uint32_t hash, int kind,
                                     uint16_t section, CAsmSymbol*& existing);
    // Create a constant (kind 1) or label (kind 7) and insert it; the label
    // made, or null on a duplicate.
    [[nodiscard]] bool AddConstant(std::string_view name, uint32_t value);
    [[nodiscard]] CAsmSymbol* AddLabel(std::string_view name, uint32_t value, uint16_t section);
    // The same; on a duplicate existing is the symbol that has the name
    // (one look-up for both the test and the insertion).
    [[nodiscard]] CAsmSymbol* AddLabel(std::string_view name, uint32_t value, uint16_t section,
                                       CAsmSymbol*& existing);
    [[nodiscard]] CAsmSymbol* AddLabel(std::string_view name, uint32_t hash, uint32_t value,
                                       uint16_t section, CAsmSymbol*& existing);
    // "Symbol %s not defined" / "Symbol %s is not constant".
    [[nodiscard]] bool GetConstantValue(std::string_view name, uint32_t& value);

    // CAsmSymbol::Write for every symbol in order; at the first failure the
    // cache's text becomes the list's.
    [[nodiscard]] bool WriteAll(CSymbolCache& cache);

    // Copies the last-error text out and empties it.
    [[nodiscard]] std::string GetError() { return m_error.Take(); }
    void ClearError() { m_error.Clear(); }
    void RemoveAll();

    int GetSize() const { return int(m_pool.GetCount()); }
    bool IsEmpty() const { return m_pool.GetCount() == 0; }
    // In name order.
    CAsmSymbol* GetAt(int index) const;
    std::vector<CAsmSymbol*>::const_iterator begin() const;
    std::vector<CAsmSymbol*>::const_iterator end() const;

    // Sorts the appended symbols into the ordered part (every walk does).
    void Order() const;

private:
    void ReportDuplicate(const CAsmSymbol& symbol);
    [[nodiscard]] CAsmSymbol* FindOrdered(std::string_view name) const;
    // Files every symbol of the pool again after ReleaseIndex.
    void RestoreIndex();

    // The pool's last symbol filed; null after dropping it on a duplicate.
    [[nodiscard]] CAsmSymbol* FileLast(CAsmSymbol& symbol, uint32_t hash, CAsmSymbol*& existing);

    CSymbolPool m_pool; // in the order defined
    // The pool's first m_ordered symbols in name order; the others are
    // appended.
    mutable std::vector<CAsmSymbol*> m_symbols;
    mutable uint32_t m_ordered = 0;
    CSymbolIndex m_index;
    bool m_indexReleased = false;
    platform::ErrorText m_error;
};
