msp_add_gtest(platform_tests
  SOURCES
    AsciiCase_test.cpp
    Format_test.cpp
    Path_test.cpp
    TextFile_test.cpp
    BinaryIO_test.cpp
    Threads_test.cpp
    MessageHook_test.cpp
    Process_test.cpp
    Scan_test.cpp
  LIBS platform
  THREADS)
