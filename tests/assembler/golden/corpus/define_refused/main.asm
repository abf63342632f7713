	.text
	mov	#X,R5
