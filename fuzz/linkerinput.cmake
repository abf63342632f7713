msp_add_fuzzer(linkerobject SOURCES LinkerObjectFuzz.cpp LIBS linker)
msp_add_fuzzer(linkercommand SOURCES LinkerCommandFileFuzz.cpp LIBS linker)
