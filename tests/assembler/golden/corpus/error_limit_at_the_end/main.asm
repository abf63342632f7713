; The error limit reached by references found undefined at the end.
	.text
	jmp	one
	mov	#two,R5
	.word	three
