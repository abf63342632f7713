# Include stack, filter chain (conditionals and macro definitions), macros and the driver.
list(APPEND ASSEMBLER_SOURCES
  ArrayMacroDefinition.cpp
  ArrayMacroParameter.cpp
  ArraySourceFile.cpp
  ArraySourceFilter.cpp
  AssemblerProgram.cpp
  IfFilter.cpp
  MacroDefinition.cpp
  MacroExpander.cpp
  MacroFilter.cpp
  MacroParameter.cpp
  SourceFile.cpp
  SourceFilter.cpp
)
