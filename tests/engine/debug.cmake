msp_add_gtest(debug_tests SOURCES WatchItem_test.cpp DebugInfo_test.cpp
              LIBS engine project_files path_conversion platform)
