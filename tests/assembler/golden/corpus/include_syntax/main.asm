; Include names must be quoted; the assembly goes on.
	.include	defs.inc
	.include	"defs.inc
	.copy
	.text
	nop
