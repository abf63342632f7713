; An include file that is not there ends the run.
	.text
	nop
	.include	"nothere.h"
	nop
