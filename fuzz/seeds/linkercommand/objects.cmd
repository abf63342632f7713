"main.obj"
"My Files\lib.obj"
a.obj /* old.obj */ c.obj
MEMORY{
FLASH(RWIX):org=0E000h,len=2000h fill=0FFh} x.obj
SECTIONS { .text: load=FLASH }
