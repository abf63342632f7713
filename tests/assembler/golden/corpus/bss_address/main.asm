; A .bss address given with the first reservation, then again.
	.bss	first, 2, 0400h
	.bss	second, 2, 0500h
	.text
	mov	&first,R5
	mov	&second,R5
