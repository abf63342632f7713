; A block closed inside a macro definition, conditions that cannot be
; evaluated, and a block left open.
	.text
	.if	1
m	.macro
	nop
	.endif
	.endm
	m
	.if	1
	inc	R5
	.if	2/0
	inc	R6
	.endif
	.ifdef
	.endif
	.if	UNDEFINED
	inc	R14
	.endif
