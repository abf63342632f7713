msp_add_gtest(files_tests SOURCES ProjectSourceFile_test.cpp
              LIBS project_files engine path_conversion platform)
