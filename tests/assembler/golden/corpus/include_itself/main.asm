	.text
	nop
	.include "a.inc"
