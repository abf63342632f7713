; Lines without code: blank, blanks only, comments, labels alone.
* a star comment
;

   
	
	; an indented comment
	.text
alone
colon:
both:	; a label and a comment
	nop		; after code
tab		mov		R5 , R6
spaces   mov   R5,R6   
	jmp	alone
	jmp	colon
	jmp	both
