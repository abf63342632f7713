/*
 * "SECTIO" is six characters because the keyword test compares six.
 */
#include "linker/DirectiveSECTIONS.h"

CDirectiveSECTIONS::CDirectiveSECTIONS(CArrayCommandSection* target, std::string_view source)
    : TDirectiveBody(target, source, "SECTIO", "Expected 'SECTIONS'") {}
