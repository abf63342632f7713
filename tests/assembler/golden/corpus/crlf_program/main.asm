; A program written with CR LF line ends: labels with colons,
; comments, strings with commas, a macro, a conditional, an include.
	.include "crlf.inc"
	.text
start:	mov	#STACK,SP	; set the stack
loop:	inc	R5
	cmp	#10,R5
	jne	loop
	pulse	R6
	.if	FAST
	mov	#1,R7
	.else
	mov	#2,R7
	.endif
	jmp	start

msg:	.string	"a,b"	; a comma in a string
	.string	"end"   
	.even
	.word	loop, msg
	.bss	buf, 4
* star comment
last	nop
