#pragma once
// Which of a list of address intervals share an address with another one,
// found by one sort instead of comparing every pair.
#include <cstdint>
#include <vector>

struct AddressInterval {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    // An interval without addresses shares none.
    bool empty = true;
};

// The list index of the first interval that shares an address with any
// other, or the list's size when none does. Of every pair that shares an
// address, the one earlier in the list is therefore never behind the result.
[[nodiscard]] std::size_t FirstOverlappingInterval(const std::vector<AddressInterval>& intervals);
