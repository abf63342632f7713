msp_add_benchmark(linker SOURCES LinkerBench.cpp LIBS linker)
