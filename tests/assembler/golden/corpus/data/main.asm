; Bytes, strings and words, aligned and not.
	.text
bytes	.byte	"AB", 3, "a,b", 0
text	.string	"Hello, world"
empty	.string	""
odd	.byte	1
	.word	1234h
	.even
	.even
words	.word	1, 2, 3, 4, 5
	.word	bytes, text, words
	.align
	.byte	"x"
	.align	2
	.even
label	.even
	.string	"in ""quotes"""
