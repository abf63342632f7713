#pragma once
#include <string>

#include "assembler/SourceLine.h"
#include "platform/ErrorText.h"
#include "platform/OwningArray.h"

// The lines of a macro body, owned, in source order.
class CArraySourceLine : public COwningArray<CSourceLine> {
public:
    void RemoveAll() { DeleteAll(); }
    // Copies the last-error text out; it stays.
    [[nodiscard]] std::string GetError() const { return m_error.Get(); }

private:
    platform::ErrorText m_error;
};
