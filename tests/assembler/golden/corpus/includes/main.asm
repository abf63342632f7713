; Include files: nested, found in an include folder (and its own
; includes there first), .copy, the -e symbols of the included files.
	.include	"defs.inc"
	.copy	"lib.inc"
	.text
start	mov	#WDTPW+WDTHOLD,&WDTCTL
$1	dec	R5
	jnz	$1
	setbit	BIT0, &P1OUT
	.include "code.inc"
	.include "code.inc"
	.if	HAVE_LIB
	call	#helper
	.endif
