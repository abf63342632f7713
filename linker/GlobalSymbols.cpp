/*
 * Builds the link's global symbol table from one object file. Each defined global is traced from
 * its section number to that section's symbol, then by that symbol's name to the section itself.
 * The symbol takes the section's displacement before the table gets a reference to it. A global
 * whose section is missing at either step is reported and skipped, and only a report that says
 * stop ends the loop.
 */
#include "linker/GlobalSymbols.h"

#include <string>

#include "linker/ArrayObjectSymbol.h"
#include "linker/LinkerMessages.h"
#include "linker/ObjectFile.h"
#include "linker/ObjectSection.h"
#include "platform/Format.h"

namespace {

bool ReportMissingSection(const CObjectFile& object, const std::string& name)
{
    // The object's file name is current while the error is reported.
    const ScopedCurrentFile file(object.GetFileName());
    return ReportError(LinkerCode::kMatching, platform::Format("Could not find section %s", name.c_str()));
}

} // namespace

bool CollectGlobals(const CObjectFile& object, CArrayObjectSymbol& table)
{
    const CArrayObjectSymbol* symbols = object.GetSymbols();
    const CArrayObjectSymbol* sectionSymbols = object.GetSectionSymbols();
    // An object without symbols contributes nothing.
    if (symbols == nullptr)
        return true;
    for (std::size_t i = 0; i < symbols->GetSize(); ++i) {
        CObjectSymbol* symbol = symbols->GetAt(i);
        if (!symbol->IsDefinedGlobal())
            continue;
        const CObjectSymbol* sectionSymbol =
            sectionSymbols != nullptr ? sectionSymbols->FindBySection(symbol->GetSection()) : nullptr;
        if (sectionSymbol == nullptr) {
            if (!ReportMissingSection(object, symbol->GetName()))
                return false;
            continue;
        }
        // A section of size 0 was dropped at reading, and its labels with it.
        const CObjectSection* section = object.FindSectionByName(sectionSymbol->GetName());
        if (section == nullptr) {
            if (!ReportMissingSection(object, sectionSymbol->GetName()))
                return false;
            continue;
        }
        symbol->SetDisplacement(section->GetDisplacement());
        table.AddReference(symbol);
    }
    return true;
}
