; Every operator, precedence, grouping and parentheses; label
; arithmetic.
K	.equ	6
ONE	.equ	--1
BIG	.equ	0FFFFFFFFh/2
	.text
	.word	1+2*3, (1+2)*3, 8-2-1, 2<<3+1, 5<=5, 6<=5, 3=3, 3==4
	.word	3!=4, 3<>3, 7>5, 5>=6, 5<6, 6>=6, 5>6, 4<4
	.word	~0, !0, !5, -1, 10/3, 10%3, 0FFFFh>>4, 1<<15
	.word	0F0h&3Ch, 0F0h^0FFh, 0F0h|0Fh, K*K-K/2, (K+1)*(K-1), -K
	.word	ONE, BIG>>16, 0FFFFFFFFh>>31, 1<<33, (-1), ((2)), 1+2<<1, 7-(2-1)
	.word	2*3+4*5, 1|2&3, 1^3|4, 100/10/5, 2-3+4
lab1	nop
lab2	nop
	.word	lab2-lab1, lab1+4, lab2-2, lab1-K, 1+lab2
	mov	#lab2-lab1,R5
	mov	#lab1+K*2,R5
	mov	lab2-lab1(R5),R6
	.byte	lab2-lab1, K*2
