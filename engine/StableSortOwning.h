#pragma once
// A stable sort of an owning array: an element moves before another only
// when it compares below it, so equal elements keep their order, as an
// insertion sort would leave them, without the quadratic time.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/OwningArray.h"

template <class Element, class Less>
void StableSortOwning(COwningArray<Element>& array, Less less) {
    std::vector<std::unique_ptr<Element>> elements;
    elements.reserve(static_cast<std::size_t>(array.GetSize()));
    // Taken from the back, which moves nothing else.
    while (!array.IsEmpty())
        elements.push_back(array.RemoveAt(array.GetSize() - 1));
    std::reverse(elements.begin(), elements.end());
    std::stable_sort(elements.begin(), elements.end(),
                     [&less](const std::unique_ptr<Element>& a, const std::unique_ptr<Element>& b) {
                         return less(*a, *b);
                     });
    for (std::unique_ptr<Element>& element : elements)
        array.Add(std::move(element));
}
