msp_add_gtest(hex_tests SOURCES TextHexFile_test.cpp LIBS hex_image platform)
