msp_add_benchmark(runcontrol SOURCES RunControlBench.cpp LIBS engine project_files)
