msp_add_fuzzer(debuginfo SOURCES DebugInfoFuzz.cpp LIBS engine project_files path_conversion platform)
