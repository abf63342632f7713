; What a macro can get wrong, each at its line.
two	.macro	a, b
	add	:a:,:b:
	.endm
left	.macro	a
	mov	:a:,:b:
	.endm
label	.macro	a
here:	mov	:a:,R5
	.endm
deep	.macro
	deep
	.endm
	.macro	x
	.endm
1bad	.macro
	.endm
bad	.macro	p-q
	.endm
outer	.macro
inner	.macro
	.endm
	.text
	two	R5
	two	R5, R6, R7
	two	, R6
	left	R5
	label	R6
	label	R7
	ADDTO	#1, R6
	deep
