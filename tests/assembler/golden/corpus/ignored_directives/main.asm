; Directives that are accepted without effect, unknown ones, and
; labels and operands that directives do not use.
	.text
	.asg	1
	.break	1
	.elseif	1
	.emsg	1
	.endloop	1
	.endstruct	1
	.eval	1
	.fclist	1
	.fcnolist	1
	.field	1
	.label	1
	.length	1
	.list	1
	.loop	1
	.mlib	1
	.mlist	1
	.mmsg	1
	.mnolist	1
	.nolist	1
	.option	1
	.page	1
	.space	1
	.sslist	1
	.ssnolist	1
	.struct	1
	.tag	1
	.title	1
	.var	1
	.width	1
	.wmsg	1
	.asg
	.break
	.elseif
	.unknown	x, y
	.TEXT
lab	.page
	nop
lab2	.even
	.even	2
lab3	.newblock
	.newblock	x
	.endif
	.else
	.endm
	.exitm
lab4	.text
	.def
	nop
