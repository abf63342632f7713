; Immediates the constant generators make, and those that need a word.
FOUR	.equ	4
	.text
	mov	#0,R5
	mov	#1,R5
	mov	#2,R5
	mov	#4,R5
	mov	#8,R5
	mov	#-1,R5
	mov	#0FFFFh,R5
	mov	#3,R5
	mov	#16,R5
	mov	#-2,R5
	mov	#FOUR,R5
	mov	#LATER,R5
	mov.b	#0,R5
	mov.b	#1,R5
	mov.b	#2,R5
	mov.b	#4,R5
	mov.b	#8,R5
	mov.b	#-1,R5
	mov.b	#0FFh,R5
	mov.b	#3,R5
	add	#1,&0200h
	add.b	#8,2(R5)
	cmp	#2,R5
	bis	#4,SR
LATER	.equ	2
