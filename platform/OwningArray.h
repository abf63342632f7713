#pragma once
// The typed arrays own their elements: clearing or destroying the array
// deletes them, Remove hands one back to the caller.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

template <class Element> class COwningArray {
public:
    COwningArray() = default;
    COwningArray(const COwningArray&) = delete;
    COwningArray& operator=(const COwningArray&) = delete;
    COwningArray(COwningArray&&) noexcept = default;
    COwningArray& operator=(COwningArray&&) noexcept = default;

    int GetSize() const { return static_cast<int>(m_elements.size()); }
    bool IsEmpty() const { return m_elements.empty(); }
    // Null outside 0 to size - 1.
    Element* GetAt(int index) const {
        return index >= 0 && index < GetSize() ? m_elements[static_cast<std::size_t>(index)].get()
                                               : nullptr;
    }
    // Appends and returns the element's index; a null element is not stored (-1).
    int Add(std::unique_ptr<Element> element) {
        if (!element)
            return -1;
        m_elements.push_back(std::move(element));
        return GetSize() - 1;
    }
    // index is clamped to 0 .. size.
    void InsertAt(int index, std::unique_ptr<Element> element) {
        if (!element)
            return;
        if (index < 0)
            index = 0;
        if (index > GetSize())
            index = GetSize();
        m_elements.insert(m_elements.begin() + index, std::move(element));
    }
    // The first element whose name equals the text exactly.
    Element* FindByName(std::string_view name) const {
        for (const auto& element : m_elements)
            if (element->GetName() == name)
                return element.get();
        return nullptr;
    }
    int IndexOf(const Element* element) const {
        for (std::size_t i = 0; i < m_elements.size(); ++i)
            if (m_elements[i].get() == element)
                return static_cast<int>(i);
        return -1;
    }
    // Takes the element out without deleting it; null when it is not held.
    std::unique_ptr<Element> Remove(const Element* element) {
        const int index = IndexOf(element);
        if (index < 0)
            return nullptr;
        std::unique_ptr<Element> taken = std::move(m_elements[static_cast<std::size_t>(index)]);
        m_elements.erase(m_elements.begin() + index);
        return taken;
    }
    std::unique_ptr<Element> RemoveAt(int index) {
        if (index < 0 || index >= GetSize())
            return nullptr;
        std::unique_ptr<Element> taken = std::move(m_elements[static_cast<std::size_t>(index)]);
        m_elements.erase(m_elements.begin() + index);
        return taken;
    }
    void DeleteAll() { m_elements.clear(); }
    // Orders by less(const Element&, const Element&); equal elements keep their order.
    template <class Less> void StableSort(Less less) {
        std::stable_sort(m_elements.begin(), m_elements.end(),
                         [&less](const std::unique_ptr<Element>& a,
                                 const std::unique_ptr<Element>& b) { return less(*a, *b); });
    }

    auto begin() const { return m_elements.begin(); }
    auto end() const { return m_elements.end(); }

private:
    std::vector<std::unique_ptr<Element>> m_elements;
};
