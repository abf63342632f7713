msp_add_gtest(linker_program_tests
  SOURCES
    GrisovanGolden_test.cpp
  LIBS linker)
add_dependencies(linker_program_tests grisovan)
