; Constants from the command line.
	.text
	.ifdef	DEBUG
	mov	#DEBUG,R5
	.endif
	mov	#LEVEL,R6
	mov.b	#MASK,&0021h
	.word	BITS, OCT, TEN, MASK|BITS
	.ifndef	RELEASE
	nop
	.endif
