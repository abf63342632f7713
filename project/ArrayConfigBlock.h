#pragma once
// The blocks of a configuration segment in file order; owns them.
#include "project/ConfigBlock.h"
#include "platform/OwningArray.h"

class CArrayConfigBlock : public COwningArray<CConfigBlock> {};
