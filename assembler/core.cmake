# Assembler core: run state and messages, lexical rules, expressions, symbols
# and the assembly context, the object file writer.
list(APPEND ASSEMBLER_SOURCES
  AssemblerMain.cpp
  AsmSyntax.cpp
  ExpressionToken.cpp
  ArrayExpressionToken.cpp
  AsmSymbol.cpp
  ArrayAsmSymbol.cpp
  AsmContext.cpp
  SymbolCache.cpp
  RelocationEntry.cpp
  ArrayRelocationEntry.cpp
  LineNumberEntry.cpp
  ArrayLineNumberEntry.cpp
  ObjectFile.cpp
)
