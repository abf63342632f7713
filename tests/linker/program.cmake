msp_add_gtest(linker_program_tests
  SOURCES
    GrisovanCommandLine_test.cpp
    GrisovanGolden_test.cpp
    GrisovanLink_test.cpp
    LinkerOutputs_test.cpp
    SectionsDirective_test.cpp
  LIBS linker)
add_dependencies(linker_program_tests grisovan)
