; Uninitialised storage: sizes, typed storage, addresses.
N	.equ	4
	.text
	mov	#buffer,R5
	.bss	buffer, 16
	.bss	flag
	.bss	word1, "w"
	.bss	table, "a[N+1]w"
	.bss	matrix, "a[2]a[3]b"
	.bss	ptr, "pw"
	.bss	ptrs, "a[10]pw"
	.bss	long1, 4
	.bss	pair, 2
	.bss	named, "a[10]a[20]q"
cnt	.usect	"udata", 2
long2	.usect	"udata", "d"
chars	.usect	"udata", "a[12]c"
other	.usect	"udata2", 3
	mov	&cnt,R6
	mov	#table+2,R7
	mov	&flag,R8
