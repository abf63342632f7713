# Source lines, operands, opcodes, sections, typed allocations, listing and line assembly.
msp_add_gtest(asmlines_tests
  SOURCES
    lines_directive_test.cpp
    lines_encoding_test.cpp
    lines_listing_test.cpp
    lines_units_test.cpp
    lines_program_test.cpp
  LIBS assembler)
if(TARGET tormexal)
  add_dependencies(asmlines_tests tormexal)
endif()
