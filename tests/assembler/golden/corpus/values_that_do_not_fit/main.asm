; Values beyond their field: warned, and what is stored.
	.text
	mov.b	#1234,R5
	mov.b	#0FF7Fh,R5
	mov.b	#0FF80h,R5
	mov.b	#256,R5
	mov	#10000h,R5
	mov	#-32769,R5
	mov	#4294967296,R6
	mov	#99999999999,R6
	.word	70000, 4294967296, -32768, 0FFFFh
	.byte	300, -1, -128, -129, 0FF80h
	.even
	mov	2(R5),70000(R6)
	mov	&12345h,R5
