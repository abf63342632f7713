; Conditional blocks: .if, .ifdef, .ifndef, .else toggling, nesting,
; skipped inner blocks, blocks in a macro definition.
ON	.equ	1
	.text
	.if	ON
	mov	#1,R5
	.else
	mov	#2,R5
	.endif
	.if	ON-1
	mov	#3,R5
	.else
	mov	#4,R5
	.else
	mov	#5,R5
	.endif
	.ifdef	DEBUG
	inc	R6
	.endif
	.ifndef	DEBUG
	inc	R7
	.endif
	.ifdef	start
	inc	R8
	.endif
	.if	LEVEL>1
	.ifndef	RELEASE
	nop
	.if	LEVEL==2
	setc
	.endif
	.endif
	.endif
	.if	0
	.if	1
	inc	R9
	.endif
	inc	R10
	.endif
	.if	0
	.elseif	1
	inc	R11
	.endif
	.if	ON
	.elseif	0
	inc	R12
	.endif
pick	.macro
	.if	LEVEL>5
	mov	#5,R13
	.else
	mov	#0,R13
	.endif
	.endm
start	nop
	pick
