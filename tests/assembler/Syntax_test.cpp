/*
 * Table-driven tests of CAsmSyntax's text parsers: label checking, numbers with a base suffix,
 * splitting and unquoting of quoted text, and the class-wide error text. ParseLabel and
 * SplitQuoted report only through their out parameters. ParseNumber and ParseQuotedString leave
 * their message in a static text that GetError returns and then empties, so each GetError check
 * must follow its failing call before another parser call can replace the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "assembler/AsmSyntax.h"

namespace {

TEST(AsmSyntaxTest, LabelRules) {
    struct Case {
        std::string text;
        bool ok;
        std::string result; // label or error
    };
    const Case cases[] = {
        {"  start\t", true, "start"},
        {"$1", true, "$1"},
        {"_a9$", true, "_a9$"},
        {std::string(1023, 'x'), true, std::string(1023, 'x')},
        {std::string(1024, 'x'), false, "Labels must be no longer than 1023 characters"},
        {" \r\n", false, "No label defined"},
        {"9lives", false, "Labels must start with A-Z, a-z, $, or _"},
        {"a-b", false, "Labels must contain 0-9, A-Z, a-z, $, or _"},
        {"a b", false, "Labels must contain 0-9, A-Z, a-z, $, or _"},
        {"caf\xe9", false, "Labels must contain 0-9, A-Z, a-z, $, or _"},
    };
    for (const Case& c : cases) {
        std::string label = "junk";
        std::string error = "junk";
        // The failure message shows only the first 20 characters, because one case holds 1024 of
        // them.
        EXPECT_EQ(CAsmSyntax::ParseLabel(c.text, label, error), c.ok) << c.text.substr(0, 20);
        EXPECT_EQ(c.ok ? label : error, c.result) << c.text.substr(0, 20);
        EXPECT_TRUE(c.ok ? error.empty() : label.empty());
    }
}

TEST(AsmSyntaxTest, NumbersWithBaseSuffixes) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t value;
        const char* error;
    };
    // The case of the suffix does not matter, so "10B" is binary 2. Values past 32 bits keep their
    // low bits and still succeed: 123456789ABCDEF0h becomes 0x9ABCDEF0.
    const Case cases[] = {
        {"1010b", true, 10, ""},
        {"17q", true, 15, ""},
        {"17Q", true, 15, ""},
        {"0FFh", true, 255, ""},
        {"0ffH", true, 255, ""},
        {"255d", true, 255, ""},
        {"255", true, 255, ""},
        {"10B", true, 2, ""},
        {"4294967295", true, 0xFFFFFFFFu, ""},
        {"4294967296", true, 0, ""}, // wraps without a message
        {"123456789ABCDEF0h", true, 0x9ABCDEF0u, ""},
        {"h", true, 0, ""}, // the suffix alone leaves no digits
        {"19q", false, 0, "Unrecognized character 9 in octal constant 19q"},
        {"12b", false, 0, "Unrecognized character 2 in binary constant 12b"},
        {"1A", false, 0, "Unrecognized character A in decimal constant 1A"},
        {"0FGh", false, 0, "Unrecognized character G in hexadecimal constant 0FGh"},
        {"", false, 0, "Unable to parse numeric value from an empty string"},
    };
    for (const Case& c : cases) {
        CAsmSyntax syntax;
        // The value starts at 77 so that each failing case proves ParseNumber sets it to 0 rather
        // than leaving it alone.
        uint32_t value = 77;
        EXPECT_EQ(syntax.ParseNumber(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        if (!c.ok) {
            EXPECT_EQ(CAsmSyntax::GetError(), c.error) << c.text;
        }
    }
}

TEST(AsmSyntaxTest, GetErrorEmptiesTheClassText) {
    CAsmSyntax syntax;
    uint32_t value = 0;
    EXPECT_FALSE(syntax.ParseNumber("", value));
    std::string out = CAsmSyntax::GetError();
    EXPECT_FALSE(out.empty());
    // A second read without a new failure returns "", which shows that reading the message
    // consumes it.
    out = CAsmSyntax::GetError();
    EXPECT_EQ(out, "");
}

TEST(AsmSyntaxTest, SplitQuotedTable) {
    struct Case {
        const char* text;
        const char* out;
        bool quoted;
        bool result;
    };
    // SplitQuoted trims blanks inside the quotes and sets quoted only for a matched pair. A quote
    // at just one end fails, with the blanks next to the lone quote trimmed.
    const Case cases[] = {
        {"", "", false, true},
        {"\"", "", false, false},
        {"\"  inc/a.h \"", "inc/a.h", true, true},
        {"\"\"", "", true, true},
        {"\"  open", "open", false, false},
        {"close  \"", "close", false, false},
        {"plain name", "plain name", false, true},
    };
    for (const Case& c : cases) {
        std::string out = "junk";
        // The flag starts as the opposite of the expected value, so every case proves that
        // SplitQuoted writes it.
        bool quoted = !c.quoted;
        EXPECT_EQ(CAsmSyntax::SplitQuoted(out, c.text, quoted), c.result) << c.text;
        EXPECT_EQ(out, c.out) << c.text;
        EXPECT_EQ(quoted, c.quoted) << c.text;
    }
}

TEST(AsmSyntaxTest, QuotedStringValues) {
    // Unquoted text succeeds but leaves out untouched, with quoted false.
    std::string out = "keep";
    bool quoted = true;
    EXPECT_TRUE(CAsmSyntax::ParseQuotedString(out, "12+3", quoted));
    EXPECT_FALSE(quoted);
    EXPECT_EQ(out, "keep");

    EXPECT_TRUE(CAsmSyntax::ParseQuotedString(out, "\"\"", quoted));
    EXPECT_TRUE(quoted);
    EXPECT_EQ(out, "");

    // Only the outer pair of quotes is removed; inner blanks and an inner quote are kept, unlike
    // in SplitQuoted.
    EXPECT_TRUE(CAsmSyntax::ParseQuotedString(out, "\" a\"b \"", quoted));
    EXPECT_EQ(out, " a\"b ");

    // A failure still sets quoted to true and leaves "Unmatched quotes" for GetError.
    for (const char* bad : {"\"", "\"abc"}) {
        EXPECT_FALSE(CAsmSyntax::ParseQuotedString(out, bad, quoted)) << bad;
        EXPECT_TRUE(quoted);
        EXPECT_EQ(CAsmSyntax::GetError(), "Unmatched quotes");
    }
}

} // namespace
