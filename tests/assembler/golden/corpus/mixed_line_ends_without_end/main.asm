	.text
start	nop
	jmp	start