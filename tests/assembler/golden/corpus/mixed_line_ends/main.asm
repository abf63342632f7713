	.text
lf	nop
crlf	nop


; a CR before the CR LF stays in the line
	inc	R5
	mov	#1,R5 ; comment 
	
cr	dec	R5
	ret