; The listing's code column: forward references completed at the
; end, three words, long lists, reservations.
	.text	0F000h
start	jmp	later
	mov	#later,R5
	mov	&later,&start
	mov	2(R5),4(R6)
	.word	1
	.word	1, 2
	.word	1, 2, 3
	.word	later, start, later
	.byte	1
	.byte	1, 2, 3
	.byte	1, 2, 3, 4
	.byte	1, 2, 3, 4, 5
	.string	"ABCDEFG"
	.even
	.bss	buf, 10
	.bss	buf2, 2
u	.usect	"udata", 4
	.data
	.word	later
	.text
later	ret
	nop ; a long comment a long comment a long comment a long comment a long comment a long comment a long comment a long comment a long comment a long comment a long comment a long comment 
	jmp	start
