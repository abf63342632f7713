#pragma once
// The link's table of defined global symbols: every object adds its
// exported labels with their sections' displacements, so that a symbol's
// address is its final address.
class CObjectFile;
class CArrayObjectSymbol;

// Appends the object's defined globals (class 2 in a real section) to the
// referring table. A global whose section cannot be found is reported (3006,
// with the object as current file) and left out; false only when told to stop.
bool CollectGlobals(const CObjectFile& object, CArrayObjectSymbol& table);
