# Linker input: run state and messages, command files, MEMORY ranges, the COFF object reader.
list(APPEND LINKER_SOURCES
  LinkerMessages.cpp
)
