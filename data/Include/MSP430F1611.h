; Register and bit names of the MSP430F1611 for the assembler's .include.
; Addresses from the device's data sheet; memory bounds as in ProcessorDefinitions.cfg.

; Memory
RAM_START   .equ    1100h       ; first byte of RAM
RAM_END     .equ    38FFh       ; last byte of RAM
STACK_TOP   .equ    3900h       ; one past the end of RAM
INFO_START  .equ    1000h       ; information flash
FLASH_START .equ    4000h       ; main flash

; Status register bits
GIE         .equ    0008h
CPUOFF      .equ    0010h
OSCOFF      .equ    0020h
SCG0        .equ    0040h
SCG1        .equ    0080h
LPM0        .equ    CPUOFF
LPM1        .equ    SCG0+CPUOFF
LPM2        .equ    SCG1+CPUOFF
LPM3        .equ    SCG1+SCG0+CPUOFF
LPM4        .equ    SCG1+SCG0+OSCOFF+CPUOFF

; Special function registers
IE1         .equ    0000h       ; interrupt enable 1
IFG1        .equ    0002h       ; interrupt flags 1
WDTIE       .equ    0001h
OFIE        .equ    0002h
NMIIE       .equ    0010h
WDTIFG      .equ    0001h
OFIFG       .equ    0002h
NMIIFG      .equ    0010h

; Watchdog timer
WDTCTL      .equ    0120h
WDTPW       .equ    5A00h
WDTHOLD     .equ    0080h
WDTNMIES    .equ    0040h
WDTNMI      .equ    0020h
WDTTMSEL    .equ    0010h
WDTCNTCL    .equ    0008h
WDTSSEL     .equ    0004h
WDTIS1      .equ    0002h
WDTIS0      .equ    0001h

; Flash memory controller
FCTL1       .equ    0128h
FCTL2       .equ    012Ah
FCTL3       .equ    012Ch
FWKEY       .equ    0A500h
ERASE       .equ    0002h
MERAS       .equ    0004h
WRT         .equ    0040h
BLKWRT      .equ    0080h
FSSEL_0     .equ    0000h
FSSEL_1     .equ    0040h
FSSEL_2     .equ    0080h
FSSEL_3     .equ    00C0h
BUSY        .equ    0001h
KEYV        .equ    0002h
ACCVIFG     .equ    0004h
WAIT        .equ    0008h
LOCK        .equ    0010h
EMEX        .equ    0020h

; Basic clock module
DCOCTL      .equ    0056h
BCSCTL1     .equ    0057h
BCSCTL2     .equ    0058h
XT2OFF      .equ    0080h
XTS         .equ    0040h
DIVA_0      .equ    0000h
DIVA_1      .equ    0010h
DIVA_2      .equ    0020h
DIVA_3      .equ    0030h
RSEL2       .equ    0004h
RSEL1       .equ    0002h
RSEL0       .equ    0001h
SELM_0      .equ    0000h
SELM_1      .equ    0040h
SELM_2      .equ    0080h
SELM_3      .equ    00C0h
DIVM_0      .equ    0000h
DIVM_1      .equ    0010h
DIVM_2      .equ    0020h
DIVM_3      .equ    0030h
SELS        .equ    0008h
DIVS_0      .equ    0000h
DIVS_1      .equ    0002h
DIVS_2      .equ    0004h
DIVS_3      .equ    0006h
DCOR        .equ    0001h

; Digital I/O
P1IN        .equ    0020h
P1OUT       .equ    0021h
P1DIR       .equ    0022h
P1IFG       .equ    0023h
P1IES       .equ    0024h
P1IE        .equ    0025h
P1SEL       .equ    0026h
P2IN        .equ    0028h
P2OUT       .equ    0029h
P2DIR       .equ    002Ah
P2IFG       .equ    002Bh
P2IES       .equ    002Ch
P2IE        .equ    002Dh
P2SEL       .equ    002Eh
P3IN        .equ    0018h
P3OUT       .equ    0019h
P3DIR       .equ    001Ah
P3SEL       .equ    001Bh
P4IN        .equ    001Ch
P4OUT       .equ    001Dh
P4DIR       .equ    001Eh
P4SEL       .equ    001Fh
P5IN        .equ    0030h
P5OUT       .equ    0031h
P5DIR       .equ    0032h
P5SEL       .equ    0033h
P6IN        .equ    0034h
P6OUT       .equ    0035h
P6DIR       .equ    0036h
P6SEL       .equ    0037h
BIT0        .equ    0001h
BIT1        .equ    0002h
BIT2        .equ    0004h
BIT3        .equ    0008h
BIT4        .equ    0010h
BIT5        .equ    0020h
BIT6        .equ    0040h
BIT7        .equ    0080h

; Timer_A3
TAIV        .equ    012Eh
TACTL       .equ    0160h
TACCTL0     .equ    0162h
TACCTL1     .equ    0164h
TACCTL2     .equ    0166h
TAR         .equ    0170h
TACCR0      .equ    0172h
TACCR1      .equ    0174h
TACCR2      .equ    0176h
TASSEL_0    .equ    0000h
TASSEL_1    .equ    0100h
TASSEL_2    .equ    0200h
TASSEL_3    .equ    0300h
ID_0        .equ    0000h
ID_1        .equ    0040h
ID_2        .equ    0080h
ID_3        .equ    00C0h
MC_0        .equ    0000h
MC_1        .equ    0010h
MC_2        .equ    0020h
MC_3        .equ    0030h
TACLR       .equ    0004h
TAIE        .equ    0002h
TAIFG       .equ    0001h
CM_0        .equ    0000h
CM_1        .equ    04000h
CM_2        .equ    08000h
CM_3        .equ    0C000h
SCS         .equ    0800h
SCCI        .equ    0400h
CAP         .equ    0100h
OUTMOD_0    .equ    0000h
OUTMOD_1    .equ    0020h
OUTMOD_2    .equ    0040h
OUTMOD_3    .equ    0060h
OUTMOD_4    .equ    0080h
OUTMOD_5    .equ    00A0h
OUTMOD_6    .equ    00C0h
OUTMOD_7    .equ    00E0h
CCIE        .equ    0010h
CCI         .equ    0008h
OUT         .equ    0004h
COV         .equ    0002h
CCIFG       .equ    0001h

; Timer_B7
TBIV        .equ    011Eh
TBCTL       .equ    0180h
TBR         .equ    0190h
TBCCTL0     .equ    0182h
TBCCTL1     .equ    0184h
TBCCTL2     .equ    0186h
TBCCTL3     .equ    0188h
TBCCTL4     .equ    018Ah
TBCCTL5     .equ    018Ch
TBCCTL6     .equ    018Eh
TBCCR0      .equ    0192h
TBCCR1      .equ    0194h
TBCCR2      .equ    0196h
TBCCR3      .equ    0198h
TBCCR4      .equ    019Ah
TBCCR5      .equ    019Ch
TBCCR6      .equ    019Eh

; USART
U0CTL       .equ    0070h
U0TCTL      .equ    0071h
U0RCTL      .equ    0072h
U0MCTL      .equ    0073h
U0BR0       .equ    0074h
U0BR1       .equ    0075h
U0RXBUF     .equ    0076h
U0TXBUF     .equ    0077h
U1CTL       .equ    0078h
U1TCTL      .equ    0079h
U1RCTL      .equ    007Ah
U1MCTL      .equ    007Bh
U1BR0       .equ    007Ch
U1BR1       .equ    007Dh
U1RXBUF     .equ    007Eh
U1TXBUF     .equ    007Fh

; Comparator_A
CACTL1      .equ    0059h
CACTL2      .equ    005Ah
CAPD        .equ    005Bh

; ADC12
ADC12CTL0   .equ    01A0h
ADC12CTL1   .equ    01A2h
ADC12IFG    .equ    01A4h
ADC12IE     .equ    01A6h
ADC12IV     .equ    01A8h
ADC12MEM0   .equ    0140h
ADC12MCTL0  .equ    0080h
