; Names for other objects: exported, external, global either way.
	.def	main, table
	.ref	putc, getc
	.global	shared, missing
	.text
main	call	#putc
	call	#getc
	mov	#missing+4,R5
	mov	&putc,R6
	mov	putc+2(R4),R7
	br	#missing
shared	nop
	.data
table	.word	main, putc, missing, shared+2, getc-2
	.word	table, 0
