#pragma once
// The items of a configuration block in file order; owns them.
#include "project/ConfigItem.h"
#include "platform/OwningArray.h"

class CArrayConfigItem : public COwningArray<CConfigItem> {};
