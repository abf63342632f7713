#pragma once
// The linker's one kind of relocation: a 16-bit little-endian word of a
// placed section to which the displacement of a section or the final address
// of a global symbol is added.
class CObjectSection;
class CArrayObjectSymbol;

// Patches every relocated word of the section against the global table
// (sorted by name). Each failing entry is reported (3008, with the object as
// current file) and left as it was; false only when told to stop.
bool RelocateSection(CObjectSection& section, const CArrayObjectSymbol& globals);
