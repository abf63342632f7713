; Warnings: the object is written all the same.
	.text
lab	.even
	.even	1
	.byte	1
	.word	2
	.even
	mov	0200h,R5
	mov	4(R3),R5
	mov	2(CG2),R6
m	.macro
	nop
	.endm
m	.macro
	ret
	.endm
call	m
	.text	100h
	mov.b	#300,R5
