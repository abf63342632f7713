; Sections with addresses, switched back and forth; an address given
; too late is warned and ignored.
	.text	0F000h
start	mov	#1,R5
	.data	0200h
value	.word	5
	.sect	"vectors", 0FFE0h
	.word	start
	.sect	"consts"
	.word	1, 2
	.text
	mov	&value,R6
	.text	0E000h
	.data
	.word	6
	.sect	"vectors"
	.word	value
	.sect	" spaced "
	.byte	1
	.data	"0300h"
	.text
	jmp	start
