; More errors: operand lists, names in use, sections, allocations.
	.text
	mov	#1,,R5
	mov	R5,
	inc
	mov	"a,R5
	nop;x
	jmp	start+2
r4	nop
	.def	X
X	.equ	5
	.ref	X
	.global	R5
	.text	1,2
	.sect	"a", 1, 2
v	.usect	"u"
	.usect	"u", 2
w	.usect	u, 2
	.bss	b, "x"
	.bss	a, 1, 2, 3
	.sect	"u2"
s	.usect	"u2", 1
	.bss	z, "a[0]b"
	.word	undefined*2
	.byte	start
start	nop
	.string	"open
