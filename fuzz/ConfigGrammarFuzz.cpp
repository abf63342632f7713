// The configuration-file grammar on arbitrary text: the reader must never
// crash or hang, and whatever the writer accepts must read back as the same
// blocks, items and attributes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "project/ConfigSegment.h"

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// A read-back adds the attributes in the order they were written, which
// turns the order within a bucket round: compared as sets.
Attributes Sorted(Attributes attributes) {
    std::sort(attributes.begin(), attributes.end());
    return attributes;
}

bool SameContent(const CConfigSegment& a, const CConfigSegment& b) {
    const CArrayConfigBlock& first = a.GetBlocks();
    const CArrayConfigBlock& second = b.GetBlocks();
    if (first.GetSize() != second.GetSize())
        return false;
    for (int i = 0; i < first.GetSize(); ++i) {
        const CArrayConfigItem& x = first.GetAt(i)->GetItems();
        const CArrayConfigItem& y = second.GetAt(i)->GetItems();
        if (first.GetAt(i)->GetName() != second.GetAt(i)->GetName() || x.GetSize() != y.GetSize())
            return false;
        for (int j = 0; j < x.GetSize(); ++j)
            if (x.GetAt(j)->GetName() != y.GetAt(j)->GetName() ||
                Sorted(x.GetAt(j)->GetAttributes()) != Sorted(y.GetAt(j)->GetAttributes()))
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::AbortOnMessageBox();
    static const std::string input = fuzzsupport::ScratchFile("input.cfg");
    static const std::string output = fuzzsupport::ScratchFile("output.cmd");
    fuzzsupport::WriteFile(input, data, size);

    CConfigSegment section;
    (void)section.Load(input, "MSP430F149");
    (void)section.GetError();

    CConfigSegment segment;
    if (!segment.Load(input))
        return 0;
    if (!segment.Save(output))
        return 0; // refused: something read would not read back the same
    CConfigSegment again;
    if (!again.Load(output) || !SameContent(segment, again))
        std::abort();
    return 0;
}
