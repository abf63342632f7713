; Nothing after .end is assembled; the lines are still listed.
	.text
start	nop
	jmp	start
lab	.end	x
	mov	#1,R5
after	nop
	bogus line
	.word	1
