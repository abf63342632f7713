; Messages of a CR LF source: the texts they quote carry no CR.
	.text
	mvo	R5,R6
bad-label	nop
	mov	var,R5
	jmp	nowhere
var	.word	1
