#pragma once
// Moving every element of one owning list behind those of another, in order.
#include <memory>
#include <vector>

#include "platform/OwningArray.h"

template <class Element>
void TakeAllElements(COwningArray<Element>& to, COwningArray<Element>& from) {
    if (&to == &from)
        return;
    // Taken from the back, so that nothing is moved twice.
    std::vector<std::unique_ptr<Element>> taken;
    while (!from.IsEmpty())
        taken.push_back(from.RemoveAt(from.GetSize() - 1));
    for (auto element = taken.rbegin(); element != taken.rend(); ++element)
        to.Add(std::move(*element));
}
