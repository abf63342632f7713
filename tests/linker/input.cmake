msp_add_gtest(linker_input_tests
  SOURCES
    LinkerMessages_test.cpp
    MemoryRange_test.cpp
  LIBS linker)
