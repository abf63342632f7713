#include "assembler/ArrayLineNumberEntry.h"

bool CArrayLineNumberEntry::Write(platform::ByteWriter& file) {
    for (CLineNumberEntry& entry : m_entries) {
        if (!entry.Write(file)) {
            m_error.Set(CLineNumberEntry::GetError());
            return false;
        }
    }
    return true;
}
