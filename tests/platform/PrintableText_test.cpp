/*
 * Checks PrintableText, which keeps well-formed UTF-8 text and tab but writes control bytes and
 * every byte of a malformed sequence as "\xNN". Also checks InsertedText, which makes text
 * printable and then shortens it in the middle to kMaxInsertedText characters.
 */
#include "platform/PrintableText.h"

#include <gtest/gtest.h>

using platform::PrintableText;

// C1 controls are escaped even when they are well encoded. Overlong, surrogate and truncated
// sequences have each of their bytes escaped.
TEST(PrintableText, ControlBytesAndBrokenUtf8AreEscapedValidTextStays) {
    struct Case {
        std::string_view in;
        const char* out;
    } const cases[] = {
        {"label\tmov", "label\tmov"},
        {std::string_view("a\0b", 3), "a\\x00b"},
        {"\x1b[2J", "\\x1b[2J"},
        {"\x7f", "\\x7f"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},             // é in UTF-8
        {"\x87", "\\x87"},                          // a lone Latin-1 control byte
        {"\xc2\x87", "\\xc2\\x87"},                 // C1 control as UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},                 // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},        // surrogate
        {"\xe2\x82", "\\xe2\\x82"},                 // cut short
        {"\xf0\x9f\x98\x80!", "\xf0\x9f\x98\x80!"}, // four bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintableText(c.in), c.out) << c.out;
}

TEST(InsertedText, ALongTextIsShortenedInItsMiddleToTheBound) {
    using platform::InsertedText;
    using platform::kMaxInsertedText;
    const std::string bound(kMaxInsertedText, 'p');
    EXPECT_EQ(InsertedText(bound), bound);
    EXPECT_EQ(InsertedText(std::string("a\x1b") + "b"), "a\\x1bb") << "printable as ever";

    // The 300-character folder name pushes the path over the bound. The folder prefix and the file
    // name stay at the ends, with "..." in the middle.
    const std::string path = "/home/user/" + std::string(300, 'd') + "/main.asm";
    const std::string shown = InsertedText(path);
    EXPECT_EQ(shown.size(), kMaxInsertedText);
    EXPECT_EQ(shown.substr(0, 11), "/home/user/");
    EXPECT_NE(shown.find("d...d"), std::string::npos);
    EXPECT_EQ(shown.substr(shown.size() - 9), "/main.asm");

    // Characters are counted and kept whole, not bytes.
    std::string accents;
    for (int i = 0; i < 100; ++i)
        accents += "\xc3\xa9"; // é
    const std::string cut = InsertedText(accents);
    // The result holds kMaxInsertedText - 3 whole two-byte characters plus the three one-byte
    // dots.
    EXPECT_EQ(cut.size(), 2 * (kMaxInsertedText - 3) + 3);
    EXPECT_EQ(PrintableText(cut), cut) << "no sequence was split";
}
