#pragma once
// Parser of one SECTIONS directive body: "SECTIONS", "{", one entry per
// line, "}". Finished entries go to the target list.
#include "linker/ArrayCommandSection.h"
#include "linker/CommandSection.h"
#include "linker/DirectiveBody.h"

class CDirectiveSECTIONS : public TDirectiveBody<CCommandSection, CArrayCommandSection> {
public:
    CDirectiveSECTIONS(CArrayCommandSection* target, std::string_view source);
};
