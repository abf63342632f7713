# Unit tests of the assembler core: messages and run state, lexical rules,
# expressions, symbols and the object file writer.
msp_add_gtest(assembler_core_tests
  SOURCES
    core_messages_test.cpp
    core_syntax_test.cpp
    core_expression_test.cpp
    core_symbols_test.cpp
    core_coff_test.cpp
  LIBS assembler)
