; Golden program: includes, constants, macros and conditional assembly.
	.include "defs.inc"
	.global	start, counter
	.ref	delay

	.text
start	mov	#STACK, SP
	setbit	BIT0, P1DIR		; the LED pin is an output
	.if	FAST
	mov	#FAST_COUNT, R5
	.else
	mov	#SLOW_COUNT, R5
	.endif
loop:
	togglebit BIT0, P1OUT
	call	#delay
	.ifdef	TRACE
	inc	counter
	.endif
	dec	R5
	jnz	loop
	jmp	start

	.data
table	words3	1, 2, 3
message	.string	"LED"
	.even

	.bss	counter, 2
	.sect	"vectors", 0FFFEh
	.word	start
