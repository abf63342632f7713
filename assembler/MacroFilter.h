#pragma once
// A macro definition being read: from the line after .macro up to .endm the
// lines are listed and collected into the definition's body.
#include <memory>
#include <string>

#include "assembler/SourceFilter.h"

class CMacroDefinition;
class CSourceLine;

class CMacroFilter : public CSourceFilter {
public:
    // origin: the .macro line, for the error when the source ends before .endm.
    CMacroFilter(std::unique_ptr<CMacroDefinition> definition, const CSourceLine& origin);
    ~CMacroFilter() override;

    Flow FilterSourceLine(CSourceLine& line) override;
    [[nodiscard]] std::string UnclosedMessage() const override;

    // Directives that place code or data belong to the body: they take
    // effect at every call. The others act while the definition is read.
    static bool IsBodyDirective(int directive);
    // The directives that act while the definition is read.
    [[nodiscard]] static bool PassesDown(int directive);

private:
    std::unique_ptr<CMacroDefinition> m_definition;
    bool m_stopCollecting = false;
};
