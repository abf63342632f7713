# Linker input: run state and messages, command files, MEMORY ranges, the COFF object reader.
list(APPEND LINKER_SOURCES
  ArrayLineNumberEntry.cpp
  ArrayMemoryRange.cpp
  ArrayObjectFile.cpp
  ArrayObjectSection.cpp
  ArrayObjectSymbol.cpp
  ArrayRelocationEntry.cpp
  CommandFile.cpp
  CommandToken.cpp
  DirectiveMEMORY.cpp
  LineNumberEntry.cpp
  LinkerMessages.cpp
  MemoryRange.cpp
  ObjectFile.cpp
  ObjectSection.cpp
  ObjectSymbol.cpp
  RelocationEntry.cpp
)
