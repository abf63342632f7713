# Linker program: SECTIONS placement, global symbols and relocation, the
# image, map and debug-information writers, and the driver.
list(APPEND LINKER_SOURCES
  ArrayCommandSection.cpp
  CommandSection.cpp
  DirectiveSECTIONS.cpp
  GlobalSymbols.cpp
  IntelHexFile.cpp
  Relocation.cpp
)
