/* edited */ MEMORY
{ RAM(RW): origin = 0200h	length=0800h
    ROM(RX):origin=0F000h length=01000h fill=0FFh }
SECTIONS
{
 .text: load=ROM /* code */
 .bss : load=RAM
}
[MSP430F149]
X
{}
