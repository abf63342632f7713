; Every emulated instruction; the sized ones as words and bytes on
; a register, an index and an absolute address.
	.text
	adc	R5
	adc.b	R5
	adc	2(R6)
	adc.b	&0200h
	dadc	R5
	dadc.b	R5
	dadc	2(R6)
	dadc.b	&0200h
	dec	R5
	dec.b	R5
	dec	2(R6)
	dec.b	&0200h
	decd	R5
	decd.b	R5
	decd	2(R6)
	decd.b	&0200h
	inc	R5
	inc.b	R5
	inc	2(R6)
	inc.b	&0200h
	incd	R5
	incd.b	R5
	incd	2(R6)
	incd.b	&0200h
	sbc	R5
	sbc.b	R5
	sbc	2(R6)
	sbc.b	&0200h
	inv	R5
	inv.b	R5
	inv	2(R6)
	inv.b	&0200h
	not	R5
	not.b	R5
	not	2(R6)
	not.b	&0200h
	rla	R5
	rla.b	R5
	rla	2(R6)
	rla.b	&0200h
	rlc	R5
	rlc.b	R5
	rlc	2(R6)
	rlc.b	&0200h
	clr	R5
	clr.b	R5
	clr	2(R6)
	clr.b	&0200h
	tst	R5
	tst.b	R5
	tst	2(R6)
	tst.b	&0200h
	pop	R5
	pop.b	R6
	pop	2(R7)
	pop	&0200h
	br	#target
	br	R5
	br	@R5
	br	@R5+
	br	2(R5)
	branch	&0200h
	clrc
	clrn
	clrz
	setc
	setn
	setz
	dint
	eint
	nop
target	ret
