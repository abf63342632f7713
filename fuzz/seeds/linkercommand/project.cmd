/* linker command file */
MEMORY
{
ROM(RX): origin=0F000h length=01000h
RAM(RW): origin=00200h length=00100h
}
SECTIONS
{
.text: load=ROM
.data: load=ROM
.bss: load=RAM
Int_Vect: load=0FFE0h
}
-m -t -x -oblink.obj
