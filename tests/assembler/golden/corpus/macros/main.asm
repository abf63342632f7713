; Macros: parameters, nesting, replaced instructions, colons, directives
; in a body (taken at every call), .exitm, redefinition, a label on a
; call.
addto	.macro	src, dst
	add	:src:,:dst:
	.endm
swap	.macro	a, b
	xor	:a:,:b:
	xor	:b:,:a:
	xor	:a:,:b:
	.endm
twice	.macro	x
	addto	:x:, R6
	addto	:x:, R7
	.endm
nop	.macro
	mov	#0,R3	; a macro replaces the instruction
	.endm
colons	.macro
	mov	#1,R5	; colons: free without parameters
	.endm
data	.macro	v
	.word	:v:
	.word	99	; a directive, assembled at every call
	mov	#:v:,R8
	.endm
part	.macro
	inc	R9
	.exitm
	inc	R10
	.endm
chain	.macro	p, q
	mov	:p:,R11
	.endm
addto	.macro	x
	sub	:x:,R4
	.endm
	.text
	addto	#5, R6
	swap	R4, R5
	twice	#2
	nop
	colons
	data	7
	part
	chain	:q:, 2(R5)
here	colons
