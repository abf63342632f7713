msp_add_benchmark(processor SOURCES ProcessorBench.cpp LIBS engine)
