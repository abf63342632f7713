// Expressions and lexical rules on arbitrary text: no crash, no read out of
// range, and the relocatable evaluation gives every constant value too.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "assembler/AsmContext.h"
#include "assembler/AsmSyntax.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::AbortOnMessageBox();
    static CAsmContext* context = [] {
        auto* c = new CAsmContext();
        if (!c->DefineConstantValue("K", 7) || !c->DefineConstantValue("BIG", 0xFFFFFFFFu) ||
            !c->DefineLabel("lab", 0x100, 1) || !c->DefineLabel("lab2", 0x140, 1) ||
            !c->DefineLabel("other", 0x10, 2) || !c->DeclareRef("ext"))
            std::abort();
        return c;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    uint32_t constant = 0;
    const bool constantOk = context->EvaluateConstant(text, constant);
    context->ClearError();

    CAsmSymbol* symbol = nullptr;
    uint32_t relocatable = 0;
    const bool relocatableOk = context->Evaluate(text, symbol, relocatable);
    context->ClearError();
    // Both refuse what the other refuses for its constants: a constant
    // value is one the relocatable evaluation gives too, without a symbol.
    if (constantOk && (!relocatableOk || symbol != nullptr || relocatable != constant))
        std::abort();

    std::string label;
    std::string error;
    static_cast<void>(CAsmSyntax::ParseLabel(text, label, error));
    CAsmSyntax syntax;
    uint32_t number = 0;
    static_cast<void>(syntax.ParseNumber(text, number));
    std::string out;
    bool quoted = false;
    static_cast<void>(CAsmSyntax::SplitQuoted(out, text, quoted));
    static_cast<void>(CAsmSyntax::ParseQuotedString(out, text, quoted));
    return 0;
}
