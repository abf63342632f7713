; Without -l only the object is written.
	.def	main
	.text
main	mov	#data,R5
	call	#sub
sub	ret
	.data
data	.word	main
	.bss	b, 4
