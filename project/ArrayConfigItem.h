#pragma once
// The items of a configuration block in file order; owns them.
#include "platform/OwningArray.h"
#include "project/ConfigItem.h"

class CArrayConfigItem : public COwningArray<CConfigItem> {};
