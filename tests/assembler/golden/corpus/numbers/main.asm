; Every number form: each base, either case of its suffix, leading
; zeros, the binary suffix that is a hexadecimal digit.
	.text
	.word	255, 255d, 255D, 0FFh, 0ffH, 377q, 377Q, 11111111b, 11111111B
	.word	0, 00012, 10B, 0h, 65535, 0FFFFh, 1010b, 17q, 0Ah, 7FFFh
	.byte	10b, 17q, 0Ah, 255, 0, 0ffh, 001, 177q
	.even
	mov	#10b,R5
	mov	#17q,R5
	mov	#0Ah,R5
	mov	#1234,R5
	mov	#0ABCDh,R5
	mov	#0abcdh,R5
N	.equ	100q
	mov	#N,R6
