// Watch items and typed labels: which write touches which item, reading
// typed-label rows, the compare orders and sorting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ArrayTypedLabel.h"
#include "engine/ArrayWatchItem.h"
#include "engine/TypedLabel.h"
#include "engine/WatchItem.h"

namespace {

// Fields are name, decimal file index, hex address, hex size and format; a rejected row is
// recorded as a failure but the label is still returned.
std::unique_ptr<CTypedLabel> Label(const std::string& row) {
    auto label = std::make_unique<CTypedLabel>();
    EXPECT_TRUE(label->Parse(row)) << row;
    return label;
}

// The item covers 0x0200 and 0x0201, so a byte write hits it at either address, a word write
// reaches it from 0x01FF but a byte write there misses, and both widths miss from 0x0202; a single
// item answers 0 only when first is 0.
TEST(WatchItemTest, SingleItemOverlapOfByteAndWordWrites) {
    const auto item = Label("counter,1,0200,0002,int");
    struct Case {
        std::uint32_t address;
        bool isByte;
        int first;
        int expected;
    };
    const Case cases[] = {
        {0x0200, true, 0, 0},   {0x0201, true, 0, 0},  {0x0201, false, 0, 0},
        {0x01FF, false, 0, 0},  {0x01FF, true, 0, -1}, {0x0202, true, 0, -1},
        {0x0202, false, 0, -1}, {0x0200, true, 1, -1}, {0x0200, true, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(item->FindOverlap(c.address, c.isByte, c.first, 5), c.expected)
            << std::hex << c.address << (c.isByte ? " byte" : " word") << " first " << c.first;

    // Sizes and addresses at the ends of the range do not wrap round.
    const auto empty = Label("nothing,1,0,0,int");
    // A zero size matches nothing, a word write at 0xFFFFFFFF hits the top byte, and a byte write
    // at 0 does not reach it through wrap-around.
    EXPECT_EQ(empty->FindOverlap(0x1234, true, 0, -1), -1);
    const auto top = Label("top,1,FFFFFFFF,1,char");
    EXPECT_EQ(top->FindOverlap(0xFFFFFFFF, false, 0, -1), 0);
    EXPECT_EQ(top->FindOverlap(0, true, 0, -1), -1);
}

// Each case gives the index of the first overlapping child from first onward; a count of -1 means
// to the end and a count past the end is clipped.
TEST(WatchItemTest, ArrayOverlapAsksChildrenInRange) {
    CArrayWatchItem items;
    items.Add(Label("a,1,0300,2,int"));
    items.Add(Label("b,1,0200,2,int"));
    items.Add(Label("c,1,0200,4,long"));
    items.Add(Label("d,1,0400,1,char"));
    struct Case {
        std::uint32_t address;
        int first;
        int count;
        int expected;
    };
    // For example, 0x0201 from 0 hits b at index 1, 0x0203 lies only in c's four bytes, a first of
    // -7 starts from 0, and a count of 1 or 3 stops short of the child that would match.
    const Case cases[] = {
        {0x0201, 0, -1, 1}, {0x0203, 0, -1, 2},  {0x0201, 2, -1, 2},  {0x0201, -7, -1, 1},
        {0x0201, 0, 1, -1}, {0x0201, 1, 1, 1},   {0x0400, 0, 100, 3}, {0x0400, 0, 3, -1},
        {0x0201, 1, 0, -1}, {0x0500, 0, -1, -1}, {0x0300, 9, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(items.FindOverlap(c.address, true, c.first, c.count), c.expected)
            << std::hex << c.address << " first " << c.first << " count " << c.count;
}

TEST(WatchItemTest, ArrayOwnsAndFindsChildren) {
    CArrayTypedLabel labels;
    // Add returns the new index, refuses a plain watch item with -1, and FindByName matches
    // case-sensitively.
    EXPECT_EQ(labels.Add(Label("Speed,1,0200,2,int")), 0);
    EXPECT_EQ(labels.Add(Label("speed,1,0202,2,int")), 1);
    EXPECT_EQ(labels.Add(std::make_unique<CWatchItem>()), -1) << "a label list holds labels only";
    EXPECT_EQ(labels.GetSize(), 2);
    EXPECT_EQ(labels.FindByName("speed"), labels.GetAt(1));
    EXPECT_EQ(labels.FindByName("SPEED"), nullptr);
    EXPECT_EQ(labels.GetAt(2), nullptr);
    EXPECT_EQ(labels.GetAt(-1), nullptr);
    labels.SetAllWatched(true);
    EXPECT_TRUE(labels.GetAt(0)->IsWatched() && labels.GetAt(1)->IsWatched());
    labels.DeleteAll();
    EXPECT_EQ(labels.GetSize(), 0);
}

TEST(WatchItemTest, ParsesTypedLabelRows) {
    // The file index is read as decimal and the address and size as hex.
    const auto label = Label("counter,2,0200,0002,int");
    EXPECT_EQ(label->GetName(), "counter");
    EXPECT_EQ(label->GetFileIndex(), 2);
    EXPECT_EQ(label->GetAddress(), 0x200u);
    EXPECT_EQ(label->GetByteSize(), 2u);
    EXPECT_EQ(label->GetFormat(), "int");

    // Hex digits may be lower case, and the format is everything after the fourth comma, further
    // commas included.
    const auto table = Label("table,1,1A0c,10,struct{a,b},[8]");
    EXPECT_EQ(table->GetFormat(), "struct{a,b},[8]");
    EXPECT_EQ(table->GetAddress(), 0x1A0Cu);
    EXPECT_EQ(table->GetByteSize(), 0x10u);
}

TEST(WatchItemTest, RefusesBadRowsWithTheirReason) {
    struct Case {
        std::string row;
        std::string message;
    };
    // A field with no comma after it gives "extract", while one that is present but empty, not a
    // number or out of range gives "parse"; nine hex digits do not fit an address.
    const Case cases[] = {
        {"counter", "Could not extract typed label name from counter"},
        {"counter,", "Could not extract file index from counter,"},
        {"counter,2", "Could not extract file index from counter,2"},
        {"counter,x,0200,2,int", "Could not parse file index from counter,x,0200,2,int"},
        {"counter,,0200,2,int", "Could not parse file index from counter,,0200,2,int"},
        {"counter,99999999999,0200,2,int",
         "Could not parse file index from counter,99999999999,0200,2,int"},
        {"counter,2,", "Could not extract label address from counter,2,"},
        {"counter,2,0200", "Could not extract label address from counter,2,0200"},
        {"counter,2,G200,2,int", "Could not parse label address from counter,2,G200,2,int"},
        {"counter,2,123456789,2,int",
         "Could not parse label address from counter,2,123456789,2,int"},
        {"counter,2,0200,", "Could not extract label size from counter,2,0200,"},
        {"counter,2,0200,2", "Could not extract label size from counter,2,0200,2"},
        {"counter,2,0200,,int", "Could not parse label size from counter,2,0200,,int"},
        {"counter,2,0200,0002,", "Could not extract label format from counter,2,0200,0002,"},
    };
    for (const auto& c : cases) {
        CTypedLabel label;
        // GetError hands its text out once and returns empty on the next call.
        EXPECT_FALSE(label.Parse(c.row)) << c.row;
        std::string error;
        error = label.GetError();
        EXPECT_EQ(error, c.message);
        error = label.GetError();
        EXPECT_EQ(error, "") << "the text is given once";
    }
    // What was read before the failure stays.
    CTypedLabel partial;
    // The name, file index and address read before the bad size stay set, and the size stays 0.
    EXPECT_FALSE(partial.Parse("flag,3,0210,x,char"));
    EXPECT_EQ(partial.GetName(), "flag");
    EXPECT_EQ(partial.GetFileIndex(), 3);
    EXPECT_EQ(partial.GetAddress(), 0x210u);
    EXPECT_EQ(partial.GetByteSize(), 0u);
}

TEST(WatchItemTest, FreshItemErrorIsNoErrorOnce) {
    CWatchItem item;
    std::string error;
    error = item.GetError();
    EXPECT_EQ(error, "No error");
    error = item.GetError();
    EXPECT_EQ(error, "");
}

// Joins name and file name so that ties with the same name can be told apart.
std::vector<std::string> NamesInOrder(const CArrayTypedLabel& labels) {
    std::vector<std::string> names;
    for (int i = 0; i < labels.GetSize(); ++i)
        names.push_back(labels.GetAt(i)->GetName() + "@" + labels.GetAt(i)->GetFileName());
    return names;
}

TEST(WatchItemTest, SortsByEachOrderStably) {
    CArrayTypedLabel labels;
    // Names repeat in different cases, files differ only by case (Lib.asm against lib.asm), and
    // each key has ties, so both the comparison and the keeping of the row order among equal keys
    // show.
    const char* rows[][2] = {{"main.asm", "beta,2,0200,2,int"},  {"lib.asm", "Alpha,1,0202,2,char"},
                             {"main.asm", "alpha,2,0204,2,int"}, {"Lib.asm", "gamma,3,0206,2,byte"},
                             {"lib.asm", "beta,1,0208,2,char"},  {"main.asm", "Beta,2,020A,2,int"}};
    for (const auto& [file, row] : rows) {
        auto label = Label(row);
        label->SetFileName(file);
        labels.Add(std::move(label));
    }
    struct Case {
        int mode;
        std::vector<std::string> order;
    };
    // kByName is case-sensitive, so upper case sorts first, and the two lower-case beta rows keep
    // their row order; kByNameNoCase keeps beta, beta, Beta in row order; kByFileName puts Lib.asm
    // before lib.asm; an unknown mode such as 77 sorts as kByName does.
    const Case cases[] = {
        {CTypedLabel::kByName,
         {"Alpha@lib.asm", "Beta@main.asm", "alpha@main.asm", "beta@main.asm", "beta@lib.asm",
          "gamma@Lib.asm"}},
        {CTypedLabel::kByNameNoCase,
         {"Alpha@lib.asm", "alpha@main.asm", "beta@main.asm", "beta@lib.asm", "Beta@main.asm",
          "gamma@Lib.asm"}},
        {CTypedLabel::kByFileIndex,
         {"Alpha@lib.asm", "beta@lib.asm", "beta@main.asm", "alpha@main.asm", "Beta@main.asm",
          "gamma@Lib.asm"}},
        {CTypedLabel::kByFormat,
         {"gamma@Lib.asm", "Alpha@lib.asm", "beta@lib.asm", "beta@main.asm", "alpha@main.asm",
          "Beta@main.asm"}},
        {CTypedLabel::kByFileName,
         {"gamma@Lib.asm", "Alpha@lib.asm", "beta@lib.asm", "beta@main.asm", "alpha@main.asm",
          "Beta@main.asm"}},
        {CTypedLabel::kByFileNameThenName,
         {"gamma@Lib.asm", "Alpha@lib.asm", "beta@lib.asm", "Beta@main.asm", "alpha@main.asm",
          "beta@main.asm"}},
        {77,
         {"Alpha@lib.asm", "Beta@main.asm", "alpha@main.asm", "beta@main.asm", "beta@lib.asm",
          "gamma@Lib.asm"}},
    };
    for (const auto& c : cases) {
        // Each sort starts from the order of the rows so stability shows.
        CArrayTypedLabel copy;
        for (const auto& [file, row] : rows) {
            auto label = Label(row);
            label->SetFileName(file);
            copy.Add(std::move(label));
        }
        copy.Sort(c.mode);
        EXPECT_EQ(NamesInOrder(copy), c.order) << "mode " << c.mode;
    }
}

// The smallest int against the largest must come out negative and against itself zero, so the
// comparison cannot be a plain subtraction of the two indexes; Compare with kByFileIndex gives the
// same sign.
TEST(WatchItemTest, ComparesFileIndexWithoutOverflow) {
    const auto label = Label("x,-2147483648,0,0,int");
    EXPECT_LT(label->CompareFileIndex(2147483647), 0);
    EXPECT_EQ(label->CompareFileIndex(-2147483647 - 1), 0);
    const auto other = Label("y,2147483647,0,0,int");
    EXPECT_LT(label->Compare(*other, CTypedLabel::kByFileIndex), 0);
}

TEST(WatchItemTest, ClonesKeepTheirClassAndFields) {
    auto label = Label("counter,2,0200,0002,int");
    label->SetFileName("./main.asm");
    label->SetWatched(true);
    // Clone keeps the dynamic type, so the copy can be cast back to a typed label and still has
    // every field, including the file name and the watched flag.
    const std::unique_ptr<CWatchItem> clone = label->Clone();
    const auto* copy = dynamic_cast<const CTypedLabel*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "counter");
    EXPECT_EQ(copy->GetFormat(), "int");
    EXPECT_EQ(copy->GetAddress(), 0x200u);
    EXPECT_EQ(copy->GetByteSize(), 2u);
    EXPECT_EQ(copy->GetFileIndex(), 2);
    EXPECT_EQ(copy->GetFileName(), "./main.asm");
    EXPECT_TRUE(copy->IsWatched());

    // Create sets only the file name and name, leaving the index at 0 and the label unwatched.
    const auto created = CTypedLabel::Create("./lib.asm", "flag");
    EXPECT_EQ(created->GetFileName(), "./lib.asm");
    EXPECT_EQ(created->GetName(), "flag");
    EXPECT_EQ(created->GetFileIndex(), 0);
    EXPECT_FALSE(created->IsWatched());

    CArrayTypedLabel labels;
    EXPECT_NE(dynamic_cast<CArrayTypedLabel*>(labels.Clone().get()), nullptr);
    CWatchItem plain;
    // A plain watch item compares as equal to a label in mode 0.
    EXPECT_EQ(plain.Compare(*label, 0), 0);
}

} // namespace
