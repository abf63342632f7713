msp_add_benchmark(assembler SOURCES assembler_bench.cpp LIBS assembler)
