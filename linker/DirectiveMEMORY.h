#pragma once
// Parser of one MEMORY directive body: "MEMORY", "{", one range entry per
// line, "}". Finished ranges go to the target list.
#include "linker/ArrayMemoryRange.h"
#include "linker/DirectiveBody.h"
#include "linker/MemoryRange.h"

class CDirectiveMEMORY : public TDirectiveBody<CMemoryRange, CArrayMemoryRange> {
public:
    CDirectiveMEMORY(CArrayMemoryRange* target, std::string_view source);
};
