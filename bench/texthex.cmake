msp_add_benchmark(texthex SOURCES TextHexBench.cpp LIBS engine hex_image platform)
