# Black-box tests of the assembler program; they run the staged tormexal.
msp_add_gtest(assembler_program_tests SOURCES program_test.cpp ObjectReader.cpp LIBS platform)
if(TARGET tormexal)
  add_dependencies(assembler_program_tests tormexal)
endif()
