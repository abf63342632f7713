#pragma once
// The blocks of a configuration segment in file order; owns them.
#include "platform/OwningArray.h"
#include "project/ConfigBlock.h"

class CArrayConfigBlock : public COwningArray<CConfigBlock> {};
