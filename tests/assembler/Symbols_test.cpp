/*
 * Tests the sorted symbol list and the assembler context built on it. The list keeps its symbols
 * in the byte order of their names and refuses a second symbol of the same name with a message. It
 * finds names through its index and, once the index is released, in the ordered list. Names are
 * added in shuffled order, so the order must come from the list itself. The context tests define
 * registers in a fixture, then check aliases, the message for each kind of existing name, the
 * turning of globals into exported labels or external references, and the order of symbols written
 * to a cache.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "assembler/ArrayAsmSymbol.h"
#include "assembler/AsmContext.h"
#include "assembler/SymbolCache.h"

namespace {

std::vector<std::string> NamesOf(const CArrayAsmSymbol& list) {
    std::vector<std::string> names;
    for (const auto& symbol : list)
        names.emplace_back(symbol->GetName());
    return names;
}

TEST(ArrayAsmSymbolTest, KeepsByteOrderAndRefusesDuplicates) {
    CArrayAsmSymbol list;
    for (const char* name : {"beta", "alpha", "Alpha", "_x", "$1", "a", "\x80hi"})
        ASSERT_TRUE(list.AddLabel(name, 0, 1)) << name;
    // This is byte order, not letter order: $ (0x24) comes before A (0x41), _ (0x5F) before a, and
    // the byte 0x80 after every letter.
    EXPECT_EQ(NamesOf(list),
              (std::vector<std::string>{"$1", "Alpha", "_x", "a", "alpha", "beta", "\x80hi"}));
    // Add answers the index of the new symbol, or -1 for a duplicate, which leaves the size at 7;
    // ! (0x21) then goes first at 0, and zz goes at 7, just before the name that starts with 0x80.
    EXPECT_EQ(list.Add(std::make_unique<CAsmSymbol>("Alpha", CAsmSymbol::kLabel, 0)), -1);
    EXPECT_EQ(list.GetError(), "Symbol Alpha already defined");
    EXPECT_EQ(list.GetSize(), 7);
    EXPECT_EQ(list.Add(std::make_unique<CAsmSymbol>("!", CAsmSymbol::kLabel, 0)), 0);
    EXPECT_EQ(list.Add(std::make_unique<CAsmSymbol>("zz", CAsmSymbol::kLabel, 0)), 7);
}

TEST(ArrayAsmSymbolTest, BisectionFindsEveryPresentNameAndNoAbsentOne) {
    // Every list length from empty up, so that each probe pattern is met.
    std::mt19937 random(4321);
    for (int size = 0; size <= 70; ++size) {
        CArrayAsmSymbol list;
        std::vector<std::string> names;
        // With 2i + 10, every present name ends in an even number, and each odd number between and
        // around them is absent; the numbers compare as text, so n100 sorts before n12.
        for (int i = 0; i < size; ++i)
            names.push_back("n" + std::to_string(i * 2 + 10)); // even numbers are present
        std::vector<std::string> shuffled = names;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        for (const std::string& name : shuffled)
            ASSERT_TRUE(list.AddConstant(name, uint32_t(name.size())));
        for (const std::string& name : names) {
            const CAsmSymbol* found = list.Find(name);
            ASSERT_NE(found, nullptr) << size << " " << name;
            EXPECT_EQ(found->GetName(), name);
        }
        for (int i = 0; i <= size; ++i)
            EXPECT_EQ(list.Find("n" + std::to_string(i * 2 + 11)), nullptr) << size << " " << i;
        // An empty name lies before every entry and zzz after every one, the two ends of the
        // search.
        EXPECT_EQ(list.Find(""), nullptr);
        EXPECT_EQ(list.Find("zzz"), nullptr);
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return a->GetName() < b->GetName();
        }));
    }
}

// A large list grows its index many times and keeps its symbols in many
// blocks, or has room made for them all (or for a part) beforehand: every
// name must still be found, every absent one not, every duplicate refused
// (the one just filed and one filed long ago, each refusal dropping the
// symbol just made), and the walk stay in byte order, also after the list
// was emptied and filled again.
TEST(ArrayAsmSymbolTest, ALargeListInShuffledOrderFindsRefusesAndOrdersEveryName) {
    std::vector<std::string> names;
    for (int i = 0; i < 60000; ++i)
        names.push_back((i % 3 == 0 ? "long_label_name_" : "L") + std::to_string(i));
    std::vector<std::string> shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(99));
    std::sort(names.begin(), names.end());
    // The list is filled with no room made beforehand, with room for all names, and with room for
    // a third of them.
    for (const std::size_t reserved : {std::size_t(0), names.size(), names.size() / 3}) {
        SCOPED_TRACE("room made for " + std::to_string(reserved));
        CArrayAsmSymbol list;
        for (int round = 0; round < 2; ++round) {
            // The second round runs on the list emptied by RemoveAll, checking that it fills again
            // like a new one.
            list.RemoveAll();
            list.Reserve(reserved);
            for (std::size_t i = 0; i < shuffled.size(); ++i) {
                const CAsmSymbol* label = list.AddLabel(shuffled[i], uint32_t(i), 1);
                ASSERT_NE(label, nullptr) << shuffled[i];
                // The name just added and one added long ago.
                ASSERT_EQ(list.AddLabel(shuffled[i], 0, 1), nullptr);
                ASSERT_EQ(list.GetError(), "Symbol " + shuffled[i] + " already defined");
                CAsmSymbol* existing = nullptr;
                // i / 2 is never above i, so that name is already filed; the refusal hands back
                // the old symbol through existing.
                ASSERT_EQ(list.AddLabel(shuffled[i / 2], 0, 1, existing), nullptr);
                ASSERT_NE(existing, nullptr);
                EXPECT_EQ(existing->GetName(), shuffled[i / 2]);
                list.ClearError();
            }
            ASSERT_EQ(list.GetSize(), int(names.size()));
            for (std::size_t i = 0; i < shuffled.size(); ++i) {
                const CAsmSymbol* found = list.Find(shuffled[i]);
                ASSERT_NE(found, nullptr) << shuffled[i];
                // Each symbol's value is its place in the shuffled order, so this checks that the
                // found symbol is the one filed for that name.
                EXPECT_EQ(found->GetValue(), uint32_t(i));
                // No name ends in x, so appending it always gives an absent name that has the
                // present one as a prefix.
                EXPECT_EQ(list.Find(shuffled[i] + "x"), nullptr);
            }
            EXPECT_EQ(NamesOf(list), names);
        }
    }
}

// The walk's order is the byte order of the names whatever they share:
// random names of 1 to 12 bytes over a few letters, bytes above 127
// included, so that every prefix byte varies somewhere and some parts share
// all eight, in lists large enough for every way the sort splits them.
TEST(ArrayAsmSymbolTest, RandomNamesWalkInByteOrder) {
    const std::string alphabet = "ab_$Z9\x80\xff";
    std::mt19937 random(2024);
    for (const std::size_t size : {std::size_t(50), std::size_t(3000), std::size_t(40000)}) {
        std::vector<std::string> names;
        std::set<std::string> seen;
        while (names.size() < size) {
            // Names are 1 to 12 bytes long; seen drops repeats, so each name is added once and no
            // add is refused.
            std::string name(1 + random() % 12, 'a');
            for (char& c : name)
                c = alphabet[random() % alphabet.size()];
            if (seen.insert(name).second)
                names.push_back(name);
        }
        CArrayAsmSymbol list;
        for (const std::string& name : names)
            ASSERT_NE(list.AddLabel(name, 0, 1), nullptr);
        // std::set compares std::string through char_traits<char>, which orders bytes as unsigned
        // char, so its order is the byte order the walk must follow, with 0x80 and 0xff after
        // every letter.
        std::vector<std::string> sorted(seen.begin(), seen.end());
        EXPECT_EQ(NamesOf(list), sorted) << size;
    }
}

// Once the list is being written its index is let go: every name is still
// found (in the ordered list) and no absent one, and a symbol added after
// that files every name again, duplicates refused as before.
TEST(ArrayAsmSymbolTest, AReleasedIndexStillFindsEveryNameAndFilesAgainOnAnAddition) {
    CArrayAsmSymbol list;
    std::vector<std::string> names;
    // 7 and 3000 share no factor, so i * 7 % 3000 takes each value from 0 to 2999 once, in
    // scattered order (i = 429 gives n3).
    for (int i = 0; i < 3000; ++i)
        names.push_back("n" + std::to_string(i * 7 % 3000));
    for (const std::string& name : names)
        ASSERT_NE(list.AddLabel(name, uint32_t(name.size()), 1), nullptr);
    list.ReleaseIndex();
    for (const std::string& name : names) {
        const CAsmSymbol* found = list.Find(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->GetName(), name);
        // Finding with a hash computed beforehand gives the same symbol as finding by the name
        // alone.
        EXPECT_EQ(list.Find(name, CSymbolIndex::Hash(name)), found);
        EXPECT_EQ(list.Find(name + "_"), nullptr);
    }
    EXPECT_EQ(list.Find(""), nullptr);
    EXPECT_EQ(list.Find("zzz"), nullptr);
    EXPECT_EQ(list.AddLabel("n17", 0, 1), nullptr);
    EXPECT_EQ(list.GetError(), "Symbol n17 already defined");
    // Without an index a duplicate is still refused; late sorts before every n name, and the size
    // grows to 3001.
    ASSERT_NE(list.AddLabel("late", 5, 1), nullptr);
    EXPECT_EQ(list.Find("late")->GetValue(), 5u);
    EXPECT_EQ(list.Find("n2999")->GetName(), "n2999");
    EXPECT_EQ(list.GetSize(), 3001);
    list.ReleaseIndex();
    // After a second release, Add still answers indices: a sorts before late and every n name, so
    // it takes index 0.
    EXPECT_EQ(list.Add(std::make_unique<CAsmSymbol>("a", CAsmSymbol::kLabel, 0)), 0);
    EXPECT_EQ(list.Add(std::make_unique<CAsmSymbol>("late", CAsmSymbol::kLabel, 0)), -1);
    EXPECT_EQ(list.Find("a")->GetName(), "a");
}

TEST(ArrayAsmSymbolTest, ConstantValues) {
    CArrayAsmSymbol list;
    ASSERT_TRUE(list.AddConstant("K", 9));
    ASSERT_TRUE(list.AddLabel("L", 2, 1));
    uint32_t value = 0;
    EXPECT_TRUE(list.GetConstantValue("K", value));
    EXPECT_EQ(value, 9u);
    // GetConstantValue succeeds only for a constant; a label and an undefined name each fail with
    // their own message.
    EXPECT_FALSE(list.GetConstantValue("L", value));
    EXPECT_EQ(list.GetError(), "Symbol L is not constant");
    EXPECT_FALSE(list.GetConstantValue("M", value));
    EXPECT_EQ(list.GetError(), "Symbol M not defined");
}

class ContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both spellings of the 16 register names, and PC as a second name with value 0, are
        // defined before each test.
        for (int r = 0; r < 16; ++r) {
            ASSERT_TRUE(m_context.DefineRegister("r" + std::to_string(r), uint32_t(r), true));
            ASSERT_TRUE(m_context.DefineRegister("R" + std::to_string(r), uint32_t(r), true));
        }
        ASSERT_TRUE(m_context.DefineRegister("PC", 0, true));
    }

    CAsmContext m_context;
};

TEST_F(ContextTest, EquOfARegisterMakesAnAliasAndOnlyConstantsAreSearched) {
    ASSERT_TRUE(m_context.DefineConstant("X", "r5"));
    const CAsmSymbol* alias = m_context.GetRegisters()->Find("X");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->GetKind(), CAsmSymbol::kRegisterAlias);
    EXPECT_EQ(alias->GetValue(), 5u);
    uint32_t number = 0;
    EXPECT_TRUE(m_context.GetRegister("X", number));
    EXPECT_EQ(number, 5u);

    // X is now also a constant among the symbols, while its alias stays among the registers, which
    // is why X2 below still becomes an alias of register 5.
    ASSERT_TRUE(m_context.DefineConstant("X", "3"));
    EXPECT_EQ(m_context.FindSymbol("X")->GetKind(), CAsmSymbol::kConstant);
    EXPECT_FALSE(m_context.DefineConstant("X", "4"));
    EXPECT_EQ(m_context.GetError(), "Symbol X already defined");
    // The text with a trailing space is not taken as the register name, and the message names r6
    // without the space.
    EXPECT_FALSE(m_context.DefineConstant("Y", "r6 "));
    EXPECT_EQ(m_context.GetError(), "Symbol r6 not defined");
    // X still names an alias as well, so X2 becomes one too.
    ASSERT_TRUE(m_context.DefineConstant("X2", "X"));
    EXPECT_EQ(m_context.GetRegisters()->Find("X2")->GetValue(), 5u);
}

TEST_F(ContextTest, RegisterMessages) {
    EXPECT_FALSE(m_context.DefineRegister("r4", 4, false));
    EXPECT_EQ(m_context.GetError(), "Register r4 already exists");
    uint32_t number = 0;
    EXPECT_FALSE(m_context.GetRegister("r16", number));
    EXPECT_EQ(m_context.GetError(), "Register r16 is not defined");
}

TEST_F(ContextTest, ExistingNamesAreRefusedByTheirKind) {
    ASSERT_TRUE(m_context.DefineConstantValue("C", 1));
    ASSERT_TRUE(m_context.DefineConstant("A", "r7"));
    ASSERT_TRUE(m_context.DeclareDef("D"));
    ASSERT_TRUE(m_context.DeclareRef("E"));
    ASSERT_TRUE(m_context.DefineLabel("L", 2, 1));
    ASSERT_TRUE(m_context.DeclareGlobal("G"));
    // X is declared global and then defined as a label, which makes it an exported label, as its
    // message below shows.
    ASSERT_TRUE(m_context.DeclareGlobal("X"));
    ASSERT_TRUE(m_context.DefineLabel("X", 4, 1));
    const std::pair<const char*, const char*> cases[] = {
        {"C", "Label C already defined as constant"},
        {"r4", "Label r4 already defined as register"},
        {"A", "Label A already defined as register"},
        {"D", "Label D already declared by .def"},
        {"X", "Label X already defined as exported label"},
        {"E", "Label E reserved as external reference"},
        {"L", "Label L already defined"},
        {"G", "Label G already reserved as global reference"},
    };
    // Each existing kind refuses DeclareGlobal and DefineConstantValue with the same message.
    for (const auto& [name, message] : cases) {
        EXPECT_FALSE(m_context.DeclareGlobal(name)) << name;
        EXPECT_EQ(m_context.GetError(), message) << name;
        EXPECT_FALSE(m_context.DefineConstantValue(name, 1)) << name;
        EXPECT_EQ(m_context.GetError(), message) << name;
    }
    // Labels over existing names: declarations of .def and .global give way.
    for (const char* name : {"C", "r4", "E", "L", "X"})
        EXPECT_FALSE(m_context.DefineLabel(name, 0, 1)) << name;
    EXPECT_EQ(m_context.GetError(), "Label X already defined as exported label");
    // A label over a name declared by .def is allowed and turns it into an exported label with the
    // value and section given.
    ASSERT_TRUE(m_context.DefineLabel("D", 6, 2));
    EXPECT_EQ(m_context.FindLabel("D")->GetKind(), CAsmSymbol::kExportedLabel);
    EXPECT_EQ(m_context.FindLabel("D")->GetValue(), 6u);
    EXPECT_EQ(m_context.FindLabel("D")->GetSection(), 2);
}

TEST_F(ContextTest, GlobalsBecomeExportedLabelsOrExternalReferences) {
    ASSERT_TRUE(m_context.DeclareGlobal("F"));
    ASSERT_TRUE(m_context.DeclareGlobal("G"));
    ASSERT_TRUE(m_context.DefineTypedLabel("F", 0x20, 3, "i", 2));
    // F was defined after being declared global, so it becomes an exported label that keeps its
    // type text and size; G never was defined, so it becomes an external reference.
    EXPECT_TRUE(m_context.ConvertGlobals());
    EXPECT_EQ(m_context.FindLabel("F")->GetKind(), CAsmSymbol::kExportedLabel);
    EXPECT_EQ(m_context.FindLabel("F")->GetTypeText(), "i");
    EXPECT_EQ(m_context.FindLabel("F")->GetSize(), 2u);
    EXPECT_EQ(m_context.FindLabel("G")->GetKind(), CAsmSymbol::kExternalReference);
    EXPECT_TRUE(m_context.IsConstant("F") == false);
}

TEST_F(ContextTest, WritesLabelsThenAliasesThenDependencies) {
    ASSERT_TRUE(m_context.DefineLabel("beta", 4, 1));
    ASSERT_TRUE(m_context.DefineLabel("alpha", 2, 1));
    ASSERT_TRUE(m_context.DefineLabel("Alpha", 0, 1));
    ASSERT_TRUE(m_context.DeclareDef("never")); // declared, never defined: no symbol
    ASSERT_TRUE(m_context.DeclareRef("ext"));
    ASSERT_TRUE(m_context.DefineConstant("SP_ALIAS", "r1"));
    ASSERT_TRUE(m_context.DefineConstantValue("K", 5)); // constants: no symbol
    m_context.AddDependency("/inc/a.h");
    m_context.AddDependency("/inc/a.h");

    CSymbolCache cache;
    ASSERT_TRUE(cache.Open());
    // Indices follow the write: the three labels in byte order (Alpha, alpha, beta), then the
    // external reference ext, then the alias; never and the plain register r1 get none and stay at
    // -1.
    ASSERT_TRUE(m_context.WriteSymbols(cache, 93));
    EXPECT_EQ(cache.GetCount(), 7u);
    EXPECT_EQ(m_context.FindLabel("Alpha")->GetIndex(), 0);
    EXPECT_EQ(m_context.FindLabel("alpha")->GetIndex(), 1);
    EXPECT_EQ(m_context.FindLabel("beta")->GetIndex(), 2);
    EXPECT_EQ(m_context.FindLabel("ext")->GetIndex(), 3);
    EXPECT_EQ(m_context.FindLabel("never")->GetIndex(), -1);
    EXPECT_EQ(m_context.GetRegisters()->Find("SP_ALIAS")->GetIndex(), 4);
    EXPECT_EQ(m_context.GetRegisters()->Find("r1")->GetIndex(), -1);

    CSymbolCache withoutDependencies;
    ASSERT_TRUE(withoutDependencies.Open());
    ASSERT_TRUE(m_context.WriteSymbols(withoutDependencies, 0));
    // With 0 as the second argument the count drops from 7 to 5, so the two entries beyond the
    // five symbols come only with the non-zero argument.
    EXPECT_EQ(withoutDependencies.GetCount(), 5u);
}

TEST_F(ContextTest, OpenForgetsEverything) {
    ASSERT_TRUE(m_context.DefineLabel("L", 2, 1));
    m_context.AddDependency("x");
    // Open drops the registers defined by the fixture too, along with the labels and dependencies.
    m_context.Open();
    EXPECT_EQ(m_context.FindSymbol("L"), nullptr);
    EXPECT_EQ(m_context.FindSymbol("r4"), nullptr);
    EXPECT_TRUE(m_context.GetDependencies().empty());
}

TEST_F(ContextTest, EvaluateOfABareLabelNameNeedsNoExpression) {
    ASSERT_TRUE(m_context.DeclareDef("D"));
    CAsmSymbol* symbol = nullptr;
    uint32_t constant = 5;
    // A bare name declared by .def resolves to its label, and constant is reset from 5 to 0.
    ASSERT_TRUE(m_context.Evaluate("D", symbol, constant));
    EXPECT_EQ(symbol, m_context.FindLabel("D"));
    EXPECT_EQ(constant, 0u);
}

} // namespace
