/*
 * Binds the shared directive parser to memory range entries and the MEMORY keyword.
 */
#include "linker/DirectiveMEMORY.h"

CDirectiveMEMORY::CDirectiveMEMORY(CArrayMemoryRange* target, std::string_view source)
    : TDirectiveBody(target, source, "MEMORY", "Expected 'MEMORY'") {}
