# Source lines, operands, opcodes, sections, typed allocations, listing and line assembly.
list(APPEND ASSEMBLER_SOURCES
  ArrayAsmOpcode.cpp
  AsmOpcode.cpp
  AsmOperand.cpp
  ListingFile.cpp
  MemoryBlock.cpp
  OperandList.cpp
  SourceLine.cpp
  TypedAllocation.cpp
)
