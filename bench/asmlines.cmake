msp_add_benchmark(asmlines SOURCES asmlines_bench.cpp LIBS assembler)
