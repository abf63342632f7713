# Linker program: SECTIONS placement, the Intel hex writer, the outputs and
# the driver with its process entry.
list(APPEND LINKER_SOURCES
  ArrayCommandSection.cpp
  CommandSection.cpp
  DirectiveSECTIONS.cpp
  IntelHexFile.cpp
  LinkerMain.cpp
  LinkerMSP430.cpp
  LinkerOutputs.cpp
)
