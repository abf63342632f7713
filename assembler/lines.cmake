# Source lines, operands, opcodes, sections, typed allocations, listing and line assembly.
list(APPEND ASSEMBLER_SOURCES
  ArrayAsmOpcode.cpp
  Asm430.cpp
  AsmOpcode.cpp
  AsmOperand.cpp
  AsmSection.cpp
  ArrayAsmSection.cpp
  ListingFile.cpp
  MemoryBlock.cpp
  OperandList.cpp
  SourceLine.cpp
  TypedAllocation.cpp
)
