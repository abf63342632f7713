# Black-box tests of the assembler program; they run the staged tormexal.
msp_add_gtest(assembler_program_tests SOURCES program_test.cpp ObjectReader.cpp LIBS platform)
if(TARGET tormexal)
  add_dependencies(assembler_program_tests tormexal)
endif()
# The driver in-process, as the benchmark and the fuzz target use it.
msp_add_gtest(assembler_driver_tests SOURCES driver_test.cpp LIBS assembler)
