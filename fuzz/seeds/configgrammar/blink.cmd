/* Linker command file of the blink example (MSP430F149). */
MEMORY
{
    RAM(RW):  origin=00200h length=00800h
    ROM(RX):  origin=01100h length=0EF00h
}
SECTIONS
{
    .bss:     load=RAM
    .text:    load=ROM
    .data:    load=ROM
    Int_Vect: load=0FFE0h
}
