; The error limit stops the assembly.
	.text
	bad1
	bad2
	bad3
	bad4
	nop
