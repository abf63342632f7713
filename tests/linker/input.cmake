msp_add_gtest(linker_input_tests
  SOURCES
    CommandFile_test.cpp
    LinkerMessages_test.cpp
    ObjectFile_test.cpp
    MemoryRange_test.cpp
  LIBS linker)
