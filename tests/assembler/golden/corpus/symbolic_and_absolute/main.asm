; Labels as addresses: absolute, immediate, indexed and bare (symbolic,
; warned), backward and forward.
	.data
var	.word	0
	.text
	mov	var,R5
	mov	&var,R5
	mov	#var,R5
	mov	var(PC),R5
	mov	R5,var
	mov	2+var(R6),R7
	mov	&var+2,R5
	mov	&later,R5
	mov	later-2(R4),&var
	mov	0200h,R5
later	nop
