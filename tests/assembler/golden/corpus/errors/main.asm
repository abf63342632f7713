; Errors on lines of their own; the lines after each one are still
; assembled.
.text
1abc	nop
a-b	nop
	mvo	R5,R6
	mov.x	R5,R6
	swpb.b	R5
	clrc	R5
	reti	R5
	mov	R5
	jmp	a,b
	mov	@5,R6
	mov	R5,#5
	add	R5,#0
	add	R5,#1
	mov	@R5,@R6
	mov	R16,R5
	mov	#19q,R5
	mov	#1+,R5
	mov	#(1,R5
	mov	#1/0,R5
	.byte
	.word
	.byte	"ab;c"
	.sect
	.sect	"ninechars"
	.usect	"u", 2
	.bss
dup	nop
dup	nop
X	.equ	1
X	.equ	2
	nop
