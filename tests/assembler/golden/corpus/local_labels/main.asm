; Local labels: a block ends at .newblock, at a change of section and
; when an include file is opened or closed.
	.text
wait	mov	#100,R15
$1	dec	R15
	jnz	$1
	jmp	$2
$2	nop
	.newblock
	mov	#200,R15
$1	dec	R15
	jnz	$1
	jmp	$loop
$loop	nop
	.data
	.text
$1	nop
	jmp	$1
	ret
