; Register, bit and interrupt vector names of the MSP430F1611, for .include in
; assembler sources; the values follow the device's data sheet and the user's
; guide of its family. Modules: watchdog timer, flash controller, ports P1 to
; P6, basic clock, Timer_A3, Timer_B7, USART0, I2C on USART0, USART1, hardware
; multiplier, ADC12, DAC12, DMA, Comparator_A, supply voltage supervisor.
; A second .include of this file in the same source adds nothing.

            .ifndef MSP430F1611_H
MSP430F1611_H   .equ    1

; Memory
RAM_START       .equ    1100h       ; first byte of RAM
RAM_END         .equ    38FFh       ; last byte of RAM
STACK_TOP       .equ    3900h       ; one past the end of RAM: initial SP
INFO_START      .equ    1000h       ; information flash, 256 bytes
FLASH_START     .equ    4000h       ; main flash, up to the vectors

; Status register (R2) bits and low-power modes
C               .equ    0001h       ; carry
Z               .equ    0002h       ; zero
N               .equ    0004h       ; negative
GIE             .equ    0008h       ; maskable interrupts enabled
CPUOFF          .equ    0010h       ; CPU and MCLK stopped
OSCOFF          .equ    0020h       ; LFXT1 oscillator stopped
SCG0            .equ    0040h       ; system clock generator 0 off
SCG1            .equ    0080h       ; system clock generator 1 off
V               .equ    0100h       ; overflow
LPM0            .equ    CPUOFF
LPM1            .equ    SCG0+CPUOFF
LPM2            .equ    SCG1+CPUOFF
LPM3            .equ    SCG1+SCG0+CPUOFF
LPM4            .equ    SCG1+SCG0+OSCOFF+CPUOFF

; Bits of a byte or word
BIT0            .equ    0001h
BIT1            .equ    0002h
BIT2            .equ    0004h
BIT3            .equ    0008h
BIT4            .equ    0010h
BIT5            .equ    0020h
BIT6            .equ    0040h
BIT7            .equ    0080h
BIT8            .equ    0100h
BIT9            .equ    0200h
BITA            .equ    0400h
BITB            .equ    0800h
BITC            .equ    1000h
BITD            .equ    2000h
BITE            .equ    4000h
BITF            .equ    8000h

; Special function registers: interrupt enables, flags, module enables
IE1             .equ    0000h       ; interrupt enable 1
WDTIE           .equ    0001h       ; watchdog interval timer
OFIE            .equ    0002h       ; oscillator fault
NMIIE           .equ    0010h       ; NMI pin
ACCVIE          .equ    0020h       ; flash access violation
URXIE0          .equ    0040h       ; USART0 receive
UTXIE0          .equ    0080h       ; USART0 transmit
IFG1            .equ    0002h       ; interrupt flags 1
WDTIFG          .equ    0001h       ; watchdog overflow or security key violation
OFIFG           .equ    0002h       ; oscillator fault
NMIIFG          .equ    0010h       ; NMI pin
URXIFG0         .equ    0040h       ; USART0 receive buffer full
UTXIFG0         .equ    0080h       ; USART0 transmit buffer empty
ME1             .equ    0004h       ; module enables 1
URXE0           .equ    0040h       ; USART0 receiver (UART mode)
USPIE0          .equ    0040h       ; USART0 transmitter and receiver (SPI mode)
UTXE0           .equ    0080h       ; USART0 transmitter (UART mode)
IE2             .equ    0001h       ; interrupt enable 2
URXIE1          .equ    0010h       ; USART1 receive
UTXIE1          .equ    0020h       ; USART1 transmit
IFG2            .equ    0003h       ; interrupt flags 2
URXIFG1         .equ    0010h       ; USART1 receive buffer full
UTXIFG1         .equ    0020h       ; USART1 transmit buffer empty
ME2             .equ    0005h       ; module enables 2
URXE1           .equ    0010h       ; USART1 receiver (UART mode)
USPIE1          .equ    0010h       ; USART1 transmitter and receiver (SPI mode)
UTXE1           .equ    0020h       ; USART1 transmitter (UART mode)
; The special function registers that hold each USART's bits
U0IE            .equ    IE1
U0IFG           .equ    IFG1
U0ME            .equ    ME1
U1IE            .equ    IE2
U1IFG           .equ    IFG2
U1ME            .equ    ME2

; Watchdog timer (write with WDTPW in the upper byte)
WDTCTL          .equ    0120h       ; control
WDTPW           .equ    5A00h       ; password
WDTIS0          .equ    0001h       ; interval select: /32768, /8192, /512, /64
WDTIS1          .equ    0002h
WDTSSEL         .equ    0004h       ; clocked by ACLK, not SMCLK
WDTCNTCL        .equ    0008h       ; clears the counter
WDTTMSEL        .equ    0010h       ; interval timer, not watchdog
WDTNMI          .equ    0020h       ; RST/NMI pin is NMI
WDTNMIES        .equ    0040h       ; NMI on the falling edge
WDTHOLD         .equ    0080h       ; timer stopped
; Interval timer settings (milliseconds at a 1 MHz SMCLK or a 32768 Hz ACLK)
WDT_MDLY_32     .equ    WDTPW+WDTTMSEL+WDTCNTCL
WDT_MDLY_8      .equ    WDTPW+WDTTMSEL+WDTCNTCL+WDTIS0
WDT_MDLY_0_5    .equ    WDTPW+WDTTMSEL+WDTCNTCL+WDTIS1
WDT_MDLY_0_064  .equ    WDTPW+WDTTMSEL+WDTCNTCL+WDTIS1+WDTIS0
WDT_ADLY_1000   .equ    WDTPW+WDTTMSEL+WDTCNTCL+WDTSSEL
WDT_ADLY_250    .equ    WDTPW+WDTTMSEL+WDTCNTCL+WDTSSEL+WDTIS0
WDT_ADLY_16     .equ    WDTPW+WDTTMSEL+WDTCNTCL+WDTSSEL+WDTIS1
WDT_ADLY_1_9    .equ    WDTPW+WDTTMSEL+WDTCNTCL+WDTSSEL+WDTIS1+WDTIS0
; Watchdog settings: reset after the same times
WDT_MRST_32     .equ    WDTPW+WDTCNTCL
WDT_MRST_8      .equ    WDTPW+WDTCNTCL+WDTIS0
WDT_MRST_0_5    .equ    WDTPW+WDTCNTCL+WDTIS1
WDT_MRST_0_064  .equ    WDTPW+WDTCNTCL+WDTIS1+WDTIS0
WDT_ARST_1000   .equ    WDTPW+WDTCNTCL+WDTSSEL
WDT_ARST_250    .equ    WDTPW+WDTCNTCL+WDTSSEL+WDTIS0
WDT_ARST_16     .equ    WDTPW+WDTCNTCL+WDTSSEL+WDTIS1
WDT_ARST_1_9    .equ    WDTPW+WDTCNTCL+WDTSSEL+WDTIS1+WDTIS0

; Flash memory controller (write with FWKEY in the upper byte)
FCTL1           .equ    0128h       ; control 1: operation
FCTL2           .equ    012Ah       ; control 2: timing generator clock
FCTL3           .equ    012Ch       ; control 3: status
FRKEY           .equ    9600h       ; upper byte as read
FWKEY           .equ    0A500h      ; password
ERASE           .equ    0002h       ; segment erase
MERAS           .equ    0004h       ; mass erase
WRT             .equ    0040h       ; write
BLKWRT          .equ    0080h       ; block write
FN0             .equ    0001h       ; FN0..FN5: clock divider - 1
FN1             .equ    0002h
FN2             .equ    0004h
FN3             .equ    0008h
FN4             .equ    0010h
FN5             .equ    0020h
FSSEL0          .equ    0040h       ; clock source
FSSEL1          .equ    0080h
FSSEL_0         .equ    0000h       ; ACLK
FSSEL_1         .equ    0040h       ; MCLK
FSSEL_2         .equ    0080h       ; SMCLK
FSSEL_3         .equ    00C0h       ; SMCLK
BUSY            .equ    0001h       ; operation in progress
KEYV            .equ    0002h       ; wrong password written
ACCVIFG         .equ    0004h       ; access violation
WAIT            .equ    0008h       ; ready for the next word of a block
LOCK            .equ    0010h       ; writes and erases locked
EMEX            .equ    0020h       ; emergency exit

; Basic clock module
DCOCTL          .equ    0056h       ; DCO control
BCSCTL1         .equ    0057h       ; basic clock system control 1
BCSCTL2         .equ    0058h       ; basic clock system control 2
MOD0            .equ    0001h       ; MOD0..MOD4: modulator pattern
MOD1            .equ    0002h
MOD2            .equ    0004h
MOD3            .equ    0008h
MOD4            .equ    0010h
DCO0            .equ    0020h       ; DCO0..DCO2: tap within the range
DCO1            .equ    0040h
DCO2            .equ    0080h
RSEL0           .equ    0001h       ; RSEL0..RSEL2: DCO range
RSEL1           .equ    0002h
RSEL2           .equ    0004h
XT5V            .equ    0008h       ; keep clear
DIVA0           .equ    0010h       ; ACLK divider
DIVA1           .equ    0020h
XTS             .equ    0040h       ; LFXT1 in high-frequency mode
XT2OFF          .equ    0080h       ; XT2 oscillator off
DIVA_0          .equ    0000h       ; ACLK /1
DIVA_1          .equ    0010h       ; ACLK /2
DIVA_2          .equ    0020h       ; ACLK /4
DIVA_3          .equ    0030h       ; ACLK /8
DCOR            .equ    0001h       ; DCO current set by the external resistor
DIVS0           .equ    0002h       ; SMCLK divider
DIVS1           .equ    0004h
SELS            .equ    0008h       ; SMCLK from XT2CLK, not DCOCLK
DIVM0           .equ    0010h       ; MCLK divider
DIVM1           .equ    0020h
SELM0           .equ    0040h       ; MCLK source
SELM1           .equ    0080h
DIVS_0          .equ    0000h       ; SMCLK /1
DIVS_1          .equ    0002h       ; SMCLK /2
DIVS_2          .equ    0004h       ; SMCLK /4
DIVS_3          .equ    0006h       ; SMCLK /8
DIVM_0          .equ    0000h       ; MCLK /1
DIVM_1          .equ    0010h       ; MCLK /2
DIVM_2          .equ    0020h       ; MCLK /4
DIVM_3          .equ    0030h       ; MCLK /8
SELM_0          .equ    0000h       ; MCLK from DCOCLK
SELM_1          .equ    0040h       ; MCLK from DCOCLK
SELM_2          .equ    0080h       ; MCLK from XT2CLK
SELM_3          .equ    00C0h       ; MCLK from LFXT1CLK

; Digital I/O ports P1 to P6
; P1 and P2 can interrupt on an edge
P1IN            .equ    0020h       ; input
P1OUT           .equ    0021h       ; output
P1DIR           .equ    0022h       ; direction: 1 = output
P1IFG           .equ    0023h       ; interrupt flags
P1IES           .equ    0024h       ; interrupt edge: 1 = falling
P1IE            .equ    0025h       ; interrupt enables
P1SEL           .equ    0026h       ; function select: 1 = module
P2IN            .equ    0028h       ; input
P2OUT           .equ    0029h       ; output
P2DIR           .equ    002Ah       ; direction: 1 = output
P2IFG           .equ    002Bh       ; interrupt flags
P2IES           .equ    002Ch       ; interrupt edge: 1 = falling
P2IE            .equ    002Dh       ; interrupt enables
P2SEL           .equ    002Eh       ; function select: 1 = module
P3IN            .equ    0018h       ; input
P3OUT           .equ    0019h       ; output
P3DIR           .equ    001Ah       ; direction: 1 = output
P3SEL           .equ    001Bh       ; function select: 1 = module
P4IN            .equ    001Ch       ; input
P4OUT           .equ    001Dh       ; output
P4DIR           .equ    001Eh       ; direction: 1 = output
P4SEL           .equ    001Fh       ; function select: 1 = module
P5IN            .equ    0030h       ; input
P5OUT           .equ    0031h       ; output
P5DIR           .equ    0032h       ; direction: 1 = output
P5SEL           .equ    0033h       ; function select: 1 = module
P6IN            .equ    0034h       ; input
P6OUT           .equ    0035h       ; output
P6DIR           .equ    0036h       ; direction: 1 = output
P6SEL           .equ    0037h       ; function select: 1 = module

; Timer_A3
TAIV            .equ    012Eh       ; interrupt vector word: 2 CCR1, 4 CCR2, 10 TAIFG
TACTL           .equ    0160h       ; control
TACCTL0         .equ    0162h       ; capture/compare control 0
TACCTL1         .equ    0164h       ; capture/compare control 1
TACCTL2         .equ    0166h       ; capture/compare control 2
TAR             .equ    0170h       ; counter
TACCR0          .equ    0172h       ; capture/compare 0
TACCR1          .equ    0174h       ; capture/compare 1
TACCR2          .equ    0176h       ; capture/compare 2
; Earlier names of the same registers
CCTL0           .equ    TACCTL0
CCTL1           .equ    TACCTL1
CCTL2           .equ    TACCTL2
CCR0            .equ    TACCR0
CCR1            .equ    TACCR1
CCR2            .equ    TACCR2
; TACTL
TAIFG           .equ    0001h       ; counter overflow
TAIE            .equ    0002h       ; overflow interrupt
TACLR           .equ    0004h       ; clears counter and divider
MC0             .equ    0010h       ; mode
MC1             .equ    0020h
ID0             .equ    0040h       ; input divider
ID1             .equ    0080h
TASSEL0         .equ    0100h       ; clock source
TASSEL1         .equ    0200h
MC_0            .equ    0000h       ; stopped
MC_1            .equ    0010h       ; up to CCR0
MC_2            .equ    0020h       ; continuous
MC_3            .equ    0030h       ; up and down
ID_0            .equ    0000h       ; /1
ID_1            .equ    0040h       ; /2
ID_2            .equ    0080h       ; /4
ID_3            .equ    00C0h       ; /8
TASSEL_0        .equ    0000h       ; TACLK
TASSEL_1        .equ    0100h       ; ACLK
TASSEL_2        .equ    0200h       ; SMCLK
TASSEL_3        .equ    0300h       ; INCLK
; Capture/compare control bits, shared with Timer_B where it has them
CCIFG           .equ    0001h       ; capture or compare event
COV             .equ    0002h       ; capture overflow
OUT             .equ    0004h       ; output in mode 0
CCI             .equ    0008h       ; input as read
CCIE            .equ    0010h       ; interrupt
OUTMOD0         .equ    0020h       ; output mode
OUTMOD1         .equ    0040h
OUTMOD2         .equ    0080h
CAP             .equ    0100h       ; capture, not compare
SCCI            .equ    0400h       ; input latched at the compare
SCS             .equ    0800h       ; capture synchronised to the clock
CCIS0           .equ    1000h       ; capture input
CCIS1           .equ    2000h
CM0             .equ    4000h       ; capture edge
CM1             .equ    8000h
OUTMOD_0        .equ    0000h       ; OUT bit
OUTMOD_1        .equ    0020h       ; set
OUTMOD_2        .equ    0040h       ; toggle/reset
OUTMOD_3        .equ    0060h       ; set/reset
OUTMOD_4        .equ    0080h       ; toggle
OUTMOD_5        .equ    00A0h       ; reset
OUTMOD_6        .equ    00C0h       ; toggle/set
OUTMOD_7        .equ    00E0h       ; reset/set
CCIS_0          .equ    0000h       ; CCIxA
CCIS_1          .equ    1000h       ; CCIxB
CCIS_2          .equ    2000h       ; GND
CCIS_3          .equ    3000h       ; VCC
CM_0            .equ    0000h       ; no capture
CM_1            .equ    4000h       ; rising edge
CM_2            .equ    8000h       ; falling edge
CM_3            .equ    0C000h      ; both edges

; Timer_B7
TBIV            .equ    011Eh       ; interrupt vector word: 2 * CCRn, 14 TBIFG
TBCTL           .equ    0180h       ; control
TBCCTL0         .equ    0182h       ; capture/compare control 0
TBCCTL1         .equ    0184h       ; capture/compare control 1
TBCCTL2         .equ    0186h       ; capture/compare control 2
TBCCTL3         .equ    0188h       ; capture/compare control 3
TBCCTL4         .equ    018Ah       ; capture/compare control 4
TBCCTL5         .equ    018Ch       ; capture/compare control 5
TBCCTL6         .equ    018Eh       ; capture/compare control 6
TBR             .equ    0190h       ; counter
TBCCR0          .equ    0192h       ; capture/compare 0
TBCCR1          .equ    0194h       ; capture/compare 1
TBCCR2          .equ    0196h       ; capture/compare 2
TBCCR3          .equ    0198h       ; capture/compare 3
TBCCR4          .equ    019Ah       ; capture/compare 4
TBCCR5          .equ    019Ch       ; capture/compare 5
TBCCR6          .equ    019Eh       ; capture/compare 6
; TBCTL: the mode and divider are MC_x and ID_x as for Timer_A
TBIFG           .equ    0001h       ; counter overflow
TBIE            .equ    0002h       ; overflow interrupt
TBCLR           .equ    0004h       ; clears counter and divider
TBSSEL0         .equ    0100h       ; clock source
TBSSEL1         .equ    0200h
CNTL0           .equ    0800h       ; counter length
CNTL1           .equ    1000h
TBCLGRP0        .equ    2000h       ; compare latch grouping
TBCLGRP1        .equ    4000h
TBSSEL_0        .equ    0000h       ; TBCLK
TBSSEL_1        .equ    0100h       ; ACLK
TBSSEL_2        .equ    0200h       ; SMCLK
TBSSEL_3        .equ    0300h       ; INCLK
CNTL_0          .equ    0000h       ; 16 bits
CNTL_1          .equ    0800h       ; 12 bits
CNTL_2          .equ    1000h       ; 10 bits
CNTL_3          .equ    1800h       ; 8 bits
TBCLGRP_0       .equ    0000h       ; each latch alone
TBCLGRP_1       .equ    2000h       ; pairs 1+2, 3+4, 5+6
TBCLGRP_2       .equ    4000h       ; groups 1+2+3, 4+5+6
TBCLGRP_3       .equ    6000h       ; all together
; TBCCTLx: the compare latch load; the other bits as for Timer_A
CLLD0           .equ    0200h       ; compare latch load
CLLD1           .equ    0400h
CLLD_0          .equ    0000h       ; at once
CLLD_1          .equ    0200h       ; when TBR counts to 0
CLLD_2          .equ    0400h       ; at 0, or at TBCL0 in up/down
CLLD_3          .equ    0600h       ; when TBR counts to TBCLx

; USART0 in UART and SPI mode
U0CTL           .equ    0070h       ; control
U0TCTL          .equ    0071h       ; transmit control
U0RCTL          .equ    0072h       ; receive control
U0MCTL          .equ    0073h       ; baud rate modulation
U0BR0           .equ    0074h       ; baud rate divider, low byte
U0BR1           .equ    0075h       ; baud rate divider, high byte
U0RXBUF         .equ    0076h       ; receive buffer
U0TXBUF         .equ    0077h       ; transmit buffer
; Earlier names of the same registers
UCTL0           .equ    U0CTL
UTCTL0          .equ    U0TCTL
URCTL0          .equ    U0RCTL
UMCTL0          .equ    U0MCTL
UBR00           .equ    U0BR0
UBR10           .equ    U0BR1
RXBUF0          .equ    U0RXBUF
TXBUF0          .equ    U0TXBUF
; UxCTL
SWRST           .equ    0001h       ; held in reset while set
MM              .equ    0002h       ; UART: address-bit multiprocessor; SPI: master
SYNC            .equ    0004h       ; SPI mode
LISTEN          .equ    0008h       ; transmitter looped back to the receiver
CHAR            .equ    0010h       ; 8-bit characters, not 7
SPB             .equ    0020h       ; two stop bits
PEV             .equ    0040h       ; even parity
PENA            .equ    0080h       ; parity on
; UxTCTL
TXEPT           .equ    0001h       ; transmitter empty
STC             .equ    0002h       ; SPI: 3-pin mode, STE ignored
TXWAKE          .equ    0004h       ; next character is an address
URXSE           .equ    0008h       ; receive start edge detection
SSEL0           .equ    0010h       ; clock source
SSEL1           .equ    0020h
CKPL            .equ    0040h       ; clock polarity
CKPH            .equ    0080h       ; SPI: clock phase
SSEL_0          .equ    0000h       ; UCLKI
SSEL_1          .equ    0010h       ; ACLK
SSEL_2          .equ    0020h       ; SMCLK
SSEL_3          .equ    0030h       ; SMCLK
; UxRCTL
RXERR           .equ    0001h       ; receive error
RXWAKE          .equ    0002h       ; address character received
URXWIE          .equ    0004h       ; only address characters set the flag
URXEIE          .equ    0008h       ; erroneous characters set the flag
BRK             .equ    0010h       ; break
OE              .equ    0020h       ; overrun
PE              .equ    0040h       ; parity error
FE              .equ    0080h       ; framing error

; I2C on USART0 (U0CTL with SYNC and I2C set)
I2CIE           .equ    0050h       ; interrupt enables
I2CIFG          .equ    0051h       ; interrupt flags
I2CNDAT         .equ    0052h       ; byte count
I2CTCTL         .equ    0071h       ; transfer control (U0TCTL in I2C mode)
I2CDCTL         .equ    0072h       ; data control (U0RCTL in I2C mode)
I2CPSC          .equ    0073h       ; clock prescaler
I2CSCLH         .equ    0074h       ; SCL high time
I2CSCLL         .equ    0075h       ; SCL low time
I2CDRB          .equ    0076h       ; data, byte access
I2CDRW          .equ    0076h       ; data, word access
I2COA           .equ    0118h       ; own address
I2CSA           .equ    011Ah       ; slave address
I2CIV           .equ    011Ch       ; interrupt vector word
; U0CTL in I2C mode
I2CEN           .equ    0001h       ; module enabled
MST             .equ    0002h       ; master
XA              .equ    0010h       ; 10-bit addresses
I2C             .equ    0020h       ; I2C mode (with SYNC)
TXDMAEN         .equ    0040h       ; transmit by DMA
RXDMAEN         .equ    0080h       ; receive by DMA
; I2CTCTL
I2CSTT          .equ    0001h       ; start condition
I2CSTP          .equ    0002h       ; stop condition
I2CSTB          .equ    0004h       ; start byte
I2CTRX          .equ    0008h       ; transmit, not receive
I2CSSEL0        .equ    0010h       ; clock source
I2CSSEL1        .equ    0020h
I2CRM           .equ    0040h       ; repeat mode: I2CNDAT unused
I2CWORD         .equ    0080h       ; word data
I2CSSEL_0       .equ    0000h       ; no clock
I2CSSEL_1       .equ    0010h       ; ACLK
I2CSSEL_2       .equ    0020h       ; SMCLK
I2CSSEL_3       .equ    0030h       ; SMCLK
; I2CDCTL (read only)
I2CBB           .equ    0001h       ; bus busy
I2CRXOVR        .equ    0002h       ; receive overrun
I2CTXUDF        .equ    0004h       ; transmit underflow
I2CSBD          .equ    0008h       ; single byte in word mode
I2CSCLLOW       .equ    0010h       ; SCL held low
I2CBUSY         .equ    0020h       ; module busy
; I2CIE and I2CIFG
ALIE            .equ    0001h       ; arbitration lost
ALIFG           .equ    0001h
NACKIE          .equ    0002h       ; no acknowledge
NACKIFG         .equ    0002h
OAIE            .equ    0004h       ; own address
OAIFG           .equ    0004h
ARDYIE          .equ    0008h       ; register access ready
ARDYIFG         .equ    0008h
RXRDYIE         .equ    0010h       ; receive ready
RXRDYIFG        .equ    0010h
TXRDYIE         .equ    0020h       ; transmit ready
TXRDYIFG        .equ    0020h
GCIE            .equ    0040h       ; general call
GCIFG           .equ    0040h
STTIE           .equ    0080h       ; start condition
STTIFG          .equ    0080h
; I2CIV values
I2CIV_NONE      .equ    0000h
I2CIV_AL        .equ    0002h
I2CIV_NACK      .equ    0004h
I2CIV_OA        .equ    0006h
I2CIV_ARDY      .equ    0008h
I2CIV_RXRDY     .equ    000Ah
I2CIV_TXRDY     .equ    000Ch
I2CIV_GC        .equ    000Eh
I2CIV_STT       .equ    0010h

; USART1 in UART and SPI mode
U1CTL           .equ    0078h       ; control
U1TCTL          .equ    0079h       ; transmit control
U1RCTL          .equ    007Ah       ; receive control
U1MCTL          .equ    007Bh       ; baud rate modulation
U1BR0           .equ    007Ch       ; baud rate divider, low byte
U1BR1           .equ    007Dh       ; baud rate divider, high byte
U1RXBUF         .equ    007Eh       ; receive buffer
U1TXBUF         .equ    007Fh       ; transmit buffer
; Earlier names of the same registers
UCTL1           .equ    U1CTL
UTCTL1          .equ    U1TCTL
URCTL1          .equ    U1RCTL
UMCTL1          .equ    U1MCTL
UBR01           .equ    U1BR0
UBR11           .equ    U1BR1
RXBUF1          .equ    U1RXBUF
TXBUF1          .equ    U1TXBUF
; The bits are those of USART0

; ADC12: 12-bit converter with 16 conversion memories
ADC12CTL0       .equ    01A0h       ; control 0
ADC12CTL1       .equ    01A2h       ; control 1
ADC12IFG        .equ    01A4h       ; interrupt flags, BITn for memory n
ADC12IE         .equ    01A6h       ; interrupt enables, BITn for memory n
ADC12IV         .equ    01A8h       ; interrupt vector word
ADC12MEM0       .equ    0140h       ; conversion memory 0
ADC12MEM1       .equ    0142h       ; conversion memory 1
ADC12MEM2       .equ    0144h       ; conversion memory 2
ADC12MEM3       .equ    0146h       ; conversion memory 3
ADC12MEM4       .equ    0148h       ; conversion memory 4
ADC12MEM5       .equ    014Ah       ; conversion memory 5
ADC12MEM6       .equ    014Ch       ; conversion memory 6
ADC12MEM7       .equ    014Eh       ; conversion memory 7
ADC12MEM8       .equ    0150h       ; conversion memory 8
ADC12MEM9       .equ    0152h       ; conversion memory 9
ADC12MEM10      .equ    0154h       ; conversion memory 10
ADC12MEM11      .equ    0156h       ; conversion memory 11
ADC12MEM12      .equ    0158h       ; conversion memory 12
ADC12MEM13      .equ    015Ah       ; conversion memory 13
ADC12MEM14      .equ    015Ch       ; conversion memory 14
ADC12MEM15      .equ    015Eh       ; conversion memory 15
ADC12MCTL0      .equ    0080h       ; control of memory 0
ADC12MCTL1      .equ    0081h       ; control of memory 1
ADC12MCTL2      .equ    0082h       ; control of memory 2
ADC12MCTL3      .equ    0083h       ; control of memory 3
ADC12MCTL4      .equ    0084h       ; control of memory 4
ADC12MCTL5      .equ    0085h       ; control of memory 5
ADC12MCTL6      .equ    0086h       ; control of memory 6
ADC12MCTL7      .equ    0087h       ; control of memory 7
ADC12MCTL8      .equ    0088h       ; control of memory 8
ADC12MCTL9      .equ    0089h       ; control of memory 9
ADC12MCTL10     .equ    008Ah       ; control of memory 10
ADC12MCTL11     .equ    008Bh       ; control of memory 11
ADC12MCTL12     .equ    008Ch       ; control of memory 12
ADC12MCTL13     .equ    008Dh       ; control of memory 13
ADC12MCTL14     .equ    008Eh       ; control of memory 14
ADC12MCTL15     .equ    008Fh       ; control of memory 15
; ADC12CTL0
ADC12SC         .equ    0001h       ; start conversion
ENC             .equ    0002h       ; enable conversion
ADC12TOVIE      .equ    0004h       ; conversion time overflow interrupt
ADC12OVIE       .equ    0008h       ; memory overflow interrupt
ADC12ON         .equ    0010h       ; converter on
REFON           .equ    0020h       ; reference on
REF2_5V         .equ    0040h       ; reference 2.5 V, not 1.5 V
MSC             .equ    0080h       ; multiple samples and conversions
; Sample-and-hold times in ADC12CLK cycles: SHT0 for memories 0-7, SHT1 for 8-15
SHT0_0          .equ    0000h       ; 4 cycles
SHT0_1          .equ    0100h       ; 8 cycles
SHT0_2          .equ    0200h       ; 16 cycles
SHT0_3          .equ    0300h       ; 32 cycles
SHT0_4          .equ    0400h       ; 64 cycles
SHT0_5          .equ    0500h       ; 96 cycles
SHT0_6          .equ    0600h       ; 128 cycles
SHT0_7          .equ    0700h       ; 192 cycles
SHT0_8          .equ    0800h       ; 256 cycles
SHT0_9          .equ    0900h       ; 384 cycles
SHT0_10         .equ    0A00h       ; 512 cycles
SHT0_11         .equ    0B00h       ; 768 cycles
SHT0_12         .equ    0C00h       ; 1024 cycles
SHT0_13         .equ    0D00h       ; 1024 cycles
SHT0_14         .equ    0E00h       ; 1024 cycles
SHT0_15         .equ    0F00h       ; 1024 cycles
SHT1_0          .equ    0000h       ; 4 cycles
SHT1_1          .equ    1000h       ; 8 cycles
SHT1_2          .equ    2000h       ; 16 cycles
SHT1_3          .equ    3000h       ; 32 cycles
SHT1_4          .equ    4000h       ; 64 cycles
SHT1_5          .equ    5000h       ; 96 cycles
SHT1_6          .equ    6000h       ; 128 cycles
SHT1_7          .equ    7000h       ; 192 cycles
SHT1_8          .equ    8000h       ; 256 cycles
SHT1_9          .equ    9000h       ; 384 cycles
SHT1_10         .equ    0A000h      ; 512 cycles
SHT1_11         .equ    0B000h      ; 768 cycles
SHT1_12         .equ    0C000h      ; 1024 cycles
SHT1_13         .equ    0D000h      ; 1024 cycles
SHT1_14         .equ    0E000h      ; 1024 cycles
SHT1_15         .equ    0F000h      ; 1024 cycles
; ADC12CTL1
ADC12BUSY       .equ    0001h       ; conversion in progress
CONSEQ0         .equ    0002h       ; conversion sequence mode
CONSEQ1         .equ    0004h
ADC12SSEL0      .equ    0008h       ; clock source
ADC12SSEL1      .equ    0010h
ADC12DIV0       .equ    0020h       ; clock divider - 1
ADC12DIV1       .equ    0040h
ADC12DIV2       .equ    0080h
ISSH            .equ    0100h       ; sample input inverted
SHP             .equ    0200h       ; sampling timer, not the input signal
SHS0            .equ    0400h       ; sample-and-hold source
SHS1            .equ    0800h
CONSEQ_0        .equ    0000h       ; one channel once
CONSEQ_1        .equ    0002h       ; sequence once
CONSEQ_2        .equ    0004h       ; one channel repeated
CONSEQ_3        .equ    0006h       ; sequence repeated
ADC12SSEL_0     .equ    0000h       ; ADC12OSC
ADC12SSEL_1     .equ    0008h       ; ACLK
ADC12SSEL_2     .equ    0010h       ; MCLK
ADC12SSEL_3     .equ    0018h       ; SMCLK
ADC12DIV_0      .equ    0000h       ; /1
ADC12DIV_1      .equ    0020h       ; /2
ADC12DIV_2      .equ    0040h       ; /3
ADC12DIV_3      .equ    0060h       ; /4
ADC12DIV_4      .equ    0080h       ; /5
ADC12DIV_5      .equ    00A0h       ; /6
ADC12DIV_6      .equ    00C0h       ; /7
ADC12DIV_7      .equ    00E0h       ; /8
SHS_0           .equ    0000h       ; ADC12SC
SHS_1           .equ    0400h       ; Timer_A OUT1
SHS_2           .equ    0800h       ; Timer_B OUT0
SHS_3           .equ    0C00h       ; Timer_B OUT1
CSTARTADD_0     .equ    0000h       ; first memory 0
CSTARTADD_1     .equ    1000h       ; first memory 1
CSTARTADD_2     .equ    2000h       ; first memory 2
CSTARTADD_3     .equ    3000h       ; first memory 3
CSTARTADD_4     .equ    4000h       ; first memory 4
CSTARTADD_5     .equ    5000h       ; first memory 5
CSTARTADD_6     .equ    6000h       ; first memory 6
CSTARTADD_7     .equ    7000h       ; first memory 7
CSTARTADD_8     .equ    8000h       ; first memory 8
CSTARTADD_9     .equ    9000h       ; first memory 9
CSTARTADD_10    .equ    0A000h      ; first memory 10
CSTARTADD_11    .equ    0B000h      ; first memory 11
CSTARTADD_12    .equ    0C000h      ; first memory 12
CSTARTADD_13    .equ    0D000h      ; first memory 13
CSTARTADD_14    .equ    0E000h      ; first memory 14
CSTARTADD_15    .equ    0F000h      ; first memory 15
; ADC12MCTLx
INCH0           .equ    0001h       ; input channel
INCH1           .equ    0002h
INCH2           .equ    0004h
INCH3           .equ    0008h
SREF0           .equ    0010h       ; reference
SREF1           .equ    0020h
SREF2           .equ    0040h
EOS             .equ    0080h       ; last memory of the sequence
INCH_0          .equ    0000h       ; A0
INCH_1          .equ    0001h       ; A1
INCH_2          .equ    0002h       ; A2
INCH_3          .equ    0003h       ; A3
INCH_4          .equ    0004h       ; A4
INCH_5          .equ    0005h       ; A5
INCH_6          .equ    0006h       ; A6
INCH_7          .equ    0007h       ; A7
INCH_8          .equ    0008h       ; VeREF+
INCH_9          .equ    0009h       ; VREF-/VeREF-
INCH_10         .equ    000Ah       ; temperature diode
INCH_11         .equ    000Bh       ; (AVCC - AVSS) / 2
INCH_12         .equ    000Ch       ; (AVCC - AVSS) / 2
INCH_13         .equ    000Dh       ; (AVCC - AVSS) / 2
INCH_14         .equ    000Eh       ; (AVCC - AVSS) / 2
INCH_15         .equ    000Fh       ; (AVCC - AVSS) / 2
SREF_0          .equ    0000h       ; AVCC and AVSS
SREF_1          .equ    0010h       ; VREF+ and AVSS
SREF_2          .equ    0020h       ; VeREF+ and AVSS
SREF_3          .equ    0030h       ; VeREF+ and AVSS
SREF_4          .equ    0040h       ; AVCC and VREF-/VeREF-
SREF_5          .equ    0050h       ; VREF+ and VREF-/VeREF-
SREF_6          .equ    0060h       ; VeREF+ and VREF-/VeREF-
SREF_7          .equ    0070h       ; VeREF+ and VREF-/VeREF-

; DAC12: two 12-bit converters
DAC12_0CTL      .equ    01C0h       ; converter 0 control
DAC12_1CTL      .equ    01C2h       ; converter 1 control
DAC12_0DAT      .equ    01C8h       ; converter 0 data
DAC12_1DAT      .equ    01CAh       ; converter 1 data
DAC12GRP        .equ    0001h       ; grouped with the next converter
DAC12ENC        .equ    0002h       ; conversion enabled
DAC12IFG        .equ    0004h       ; data latched
DAC12IE         .equ    0008h       ; interrupt
DAC12DF         .equ    0010h       ; two's complement data
DAC12AMP0       .equ    0020h       ; input and output amplifier setting
DAC12AMP1       .equ    0040h
DAC12AMP2       .equ    0080h
DAC12IR         .equ    0100h       ; full scale is the reference, not 3 times it
DAC12CALON      .equ    0200h       ; offset calibration running
DAC12LSEL0      .equ    0400h       ; latch load
DAC12LSEL1      .equ    0800h
DAC12RES        .equ    1000h       ; 8-bit resolution, not 12
DAC12SREF0      .equ    2000h       ; reference
DAC12SREF1      .equ    4000h
DAC12AMP_0      .equ    0000h       ; off, output high impedance
DAC12AMP_1      .equ    0020h       ; off, output 0 V
DAC12AMP_2      .equ    0040h       ; low speed in, low speed out
DAC12AMP_3      .equ    0060h       ; low speed in, medium speed out
DAC12AMP_4      .equ    0080h       ; low speed in, high speed out
DAC12AMP_5      .equ    00A0h       ; medium speed in and out
DAC12AMP_6      .equ    00C0h       ; medium speed in, high speed out
DAC12AMP_7      .equ    00E0h       ; high speed in and out
DAC12LSEL_0     .equ    0000h       ; on a data write
DAC12LSEL_1     .equ    0400h       ; grouped: once every converter's data is written
DAC12LSEL_2     .equ    0800h       ; Timer_A OUT1 rising
DAC12LSEL_3     .equ    0C00h       ; Timer_B OUT2 rising
DAC12SREF_0     .equ    0000h       ; VREF+
DAC12SREF_1     .equ    2000h       ; VREF+
DAC12SREF_2     .equ    4000h       ; VeREF+
DAC12SREF_3     .equ    6000h       ; VeREF+

; DMA controller with three channels
DMACTL0         .equ    0122h       ; trigger select of every channel
DMACTL1         .equ    0124h       ; common control
DMA0CTL         .equ    01E0h       ; channel 0 control
DMA0SA          .equ    01E2h       ; channel 0 source address
DMA0DA          .equ    01E4h       ; channel 0 destination address
DMA0SZ          .equ    01E6h       ; channel 0 transfer count
DMA1CTL         .equ    01E8h       ; channel 1 control
DMA1SA          .equ    01EAh       ; channel 1 source address
DMA1DA          .equ    01ECh       ; channel 1 destination address
DMA1SZ          .equ    01EEh       ; channel 1 transfer count
DMA2CTL         .equ    01F0h       ; channel 2 control
DMA2SA          .equ    01F2h       ; channel 2 source address
DMA2DA          .equ    01F4h       ; channel 2 destination address
DMA2SZ          .equ    01F6h       ; channel 2 transfer count
; DMACTL0: trigger of each channel
DMA0TSEL0       .equ    0001h
DMA0TSEL1       .equ    0002h
DMA0TSEL2       .equ    0004h
DMA0TSEL3       .equ    0008h
DMA1TSEL0       .equ    0010h
DMA1TSEL1       .equ    0020h
DMA1TSEL2       .equ    0040h
DMA1TSEL3       .equ    0080h
DMA2TSEL0       .equ    0100h
DMA2TSEL1       .equ    0200h
DMA2TSEL2       .equ    0400h
DMA2TSEL3       .equ    0800h
DMA0TSEL_0      .equ    0000h       ; DMAREQ bit
DMA0TSEL_1      .equ    0001h       ; TACCR2 CCIFG
DMA0TSEL_2      .equ    0002h       ; TBCCR2 CCIFG
DMA0TSEL_3      .equ    0003h       ; URXIFG0, I2C receive
DMA0TSEL_4      .equ    0004h       ; UTXIFG0, I2C transmit
DMA0TSEL_5      .equ    0005h       ; DAC12_0CTL DAC12IFG
DMA0TSEL_6      .equ    0006h       ; ADC12IFGx
DMA0TSEL_7      .equ    0007h       ; TACCR0 CCIFG
DMA0TSEL_8      .equ    0008h       ; TBCCR0 CCIFG
DMA0TSEL_9      .equ    0009h       ; URXIFG1
DMA0TSEL_10     .equ    000Ah       ; UTXIFG1
DMA0TSEL_11     .equ    000Bh       ; multiplier ready
DMA0TSEL_12     .equ    000Ch       ; no trigger
DMA0TSEL_13     .equ    000Dh       ; no trigger
DMA0TSEL_14     .equ    000Eh       ; previous channel's DMAIFG
DMA0TSEL_15     .equ    000Fh       ; DMAE0 pin
DMA1TSEL_0      .equ    0000h       ; DMAREQ bit
DMA1TSEL_1      .equ    0010h       ; TACCR2 CCIFG
DMA1TSEL_2      .equ    0020h       ; TBCCR2 CCIFG
DMA1TSEL_3      .equ    0030h       ; URXIFG0, I2C receive
DMA1TSEL_4      .equ    0040h       ; UTXIFG0, I2C transmit
DMA1TSEL_5      .equ    0050h       ; DAC12_0CTL DAC12IFG
DMA1TSEL_6      .equ    0060h       ; ADC12IFGx
DMA1TSEL_7      .equ    0070h       ; TACCR0 CCIFG
DMA1TSEL_8      .equ    0080h       ; TBCCR0 CCIFG
DMA1TSEL_9      .equ    0090h       ; URXIFG1
DMA1TSEL_10     .equ    00A0h       ; UTXIFG1
DMA1TSEL_11     .equ    00B0h       ; multiplier ready
DMA1TSEL_12     .equ    00C0h       ; no trigger
DMA1TSEL_13     .equ    00D0h       ; no trigger
DMA1TSEL_14     .equ    00E0h       ; previous channel's DMAIFG
DMA1TSEL_15     .equ    00F0h       ; DMAE0 pin
DMA2TSEL_0      .equ    0000h       ; DMAREQ bit
DMA2TSEL_1      .equ    0100h       ; TACCR2 CCIFG
DMA2TSEL_2      .equ    0200h       ; TBCCR2 CCIFG
DMA2TSEL_3      .equ    0300h       ; URXIFG0, I2C receive
DMA2TSEL_4      .equ    0400h       ; UTXIFG0, I2C transmit
DMA2TSEL_5      .equ    0500h       ; DAC12_0CTL DAC12IFG
DMA2TSEL_6      .equ    0600h       ; ADC12IFGx
DMA2TSEL_7      .equ    0700h       ; TACCR0 CCIFG
DMA2TSEL_8      .equ    0800h       ; TBCCR0 CCIFG
DMA2TSEL_9      .equ    0900h       ; URXIFG1
DMA2TSEL_10     .equ    0A00h       ; UTXIFG1
DMA2TSEL_11     .equ    0B00h       ; multiplier ready
DMA2TSEL_12     .equ    0C00h       ; no trigger
DMA2TSEL_13     .equ    0D00h       ; no trigger
DMA2TSEL_14     .equ    0E00h       ; previous channel's DMAIFG
DMA2TSEL_15     .equ    0F00h       ; DMAE0 pin
; DMACTL1
ENNMI           .equ    0001h       ; an NMI aborts a transfer
ROUNDROBIN      .equ    0002h       ; rotating priority
DMAONFETCH      .equ    0004h       ; transfers wait for the next instruction fetch
; DMAxCTL
DMAREQ          .equ    0001h       ; software request
DMAABORT        .equ    0002h       ; transfer interrupted by an NMI
DMAIE           .equ    0004h       ; interrupt
DMAIFG          .equ    0008h       ; transfer done
DMAEN           .equ    0010h       ; channel enabled
DMALEVEL        .equ    0020h       ; level-sensitive trigger
DMASRCBYTE      .equ    0040h       ; source is a byte
DMADSTBYTE      .equ    0080h       ; destination is a byte
DMASRCINCR0     .equ    0100h       ; source address step
DMASRCINCR1     .equ    0200h
DMADSTINCR0     .equ    0400h       ; destination address step
DMADSTINCR1     .equ    0800h
DMADT0          .equ    1000h       ; transfer mode
DMADT1          .equ    2000h
DMADT2          .equ    4000h
DMASRCINCR_0    .equ    0000h       ; source unchanged
DMASRCINCR_1    .equ    0100h       ; source unchanged
DMASRCINCR_2    .equ    0200h       ; source decremented
DMASRCINCR_3    .equ    0300h       ; source incremented
DMADSTINCR_0    .equ    0000h       ; destination unchanged
DMADSTINCR_1    .equ    0400h       ; destination unchanged
DMADSTINCR_2    .equ    0800h       ; destination decremented
DMADSTINCR_3    .equ    0C00h       ; destination incremented
DMADT_0         .equ    0000h       ; single
DMADT_1         .equ    1000h       ; block
DMADT_2         .equ    2000h       ; burst-block
DMADT_3         .equ    3000h       ; burst-block
DMADT_4         .equ    4000h       ; repeated single
DMADT_5         .equ    5000h       ; repeated block
DMADT_6         .equ    6000h       ; repeated burst-block
DMADT_7         .equ    7000h       ; repeated burst-block

; Comparator_A
CACTL1          .equ    0059h       ; control 1
CACTL2          .equ    005Ah       ; control 2
CAPD            .equ    005Bh       ; input buffer disable, one bit per port pin
; CACTL1
CAIFG           .equ    0001h       ; output edge
CAIE            .equ    0002h       ; interrupt
CAIES           .equ    0004h       ; falling edge, not rising
CAON            .equ    0008h       ; comparator on
CAREF0          .equ    0010h       ; internal reference
CAREF1          .equ    0020h
CARSEL          .equ    0040h       ; reference on the - input, not the + input
CAEX            .equ    0080h       ; inputs exchanged, output inverted
CAREF_0         .equ    0000h       ; no internal reference
CAREF_1         .equ    0010h       ; 0.25 VCC
CAREF_2         .equ    0020h       ; 0.5 VCC
CAREF_3         .equ    0030h       ; diode voltage
; CACTL2
CAOUT           .equ    0001h       ; output
CAF             .equ    0002h       ; output filtered
P2CA0           .equ    0004h       ; pin CA0 on the + input
P2CA1           .equ    0008h       ; pin CA1 on the - input
; CAPD
CAPD0           .equ    0001h
CAPD1           .equ    0002h
CAPD2           .equ    0004h
CAPD3           .equ    0008h
CAPD4           .equ    0010h
CAPD5           .equ    0020h
CAPD6           .equ    0040h
CAPD7           .equ    0080h

; Hardware multiplier: write OP1 to one of the first four, then OP2
MPY             .equ    0130h       ; unsigned multiply
MPYS            .equ    0132h       ; signed multiply
MAC             .equ    0134h       ; unsigned multiply and accumulate
MACS            .equ    0136h       ; signed multiply and accumulate
OP2             .equ    0138h       ; second operand: starts the operation
RESLO           .equ    013Ah       ; result, low word
RESHI           .equ    013Ch       ; result, high word
SUMEXT          .equ    013Eh       ; sign or carry of the result

; Supply voltage supervisor
SVSCTL          .equ    0055h       ; control
SVSFG           .equ    0001h       ; low supply detected
SVSOP           .equ    0002h       ; comparator output
SVSON           .equ    0004h       ; supervisor running (read only)
PORON           .equ    0008h       ; a low supply resets the device
VLD0            .equ    0010h       ; voltage level
VLD1            .equ    0020h
VLD2            .equ    0040h
VLD3            .equ    0080h
VLD_0           .equ    0000h       ; off
VLD_1           .equ    0010h       ; 1.9 V
VLD_2           .equ    0020h       ; 2.1 V
VLD_3           .equ    0030h       ; 2.2 V
VLD_4           .equ    0040h       ; 2.3 V
VLD_5           .equ    0050h       ; 2.4 V
VLD_6           .equ    0060h       ; 2.5 V
VLD_7           .equ    0070h       ; 2.65 V
VLD_8           .equ    0080h       ; 2.8 V
VLD_9           .equ    0090h       ; 2.9 V
VLD_10          .equ    00A0h       ; 3.05 V
VLD_11          .equ    00B0h       ; 3.2 V
VLD_12          .equ    00C0h       ; 3.35 V
VLD_13          .equ    00D0h       ; 3.5 V
VLD_14          .equ    00E0h       ; 3.7 V
VLD_15          .equ    00F0h       ; SVSIN against 1.2 V

; Interrupt vector addresses (the vector table fills 0FFE0h to 0FFFFh)
DACDMA_VECTOR   .equ    0FFE0h      ; DAC12, DMA
PORT2_VECTOR    .equ    0FFE2h      ; port 2
USART1TX_VECTOR .equ    0FFE4h      ; USART1 transmit
USART1RX_VECTOR .equ    0FFE6h      ; USART1 receive
PORT1_VECTOR    .equ    0FFE8h      ; port 1
TIMERA1_VECTOR  .equ    0FFEAh      ; Timer_A CCR1, CCR2, TAIFG
TIMERA0_VECTOR  .equ    0FFECh      ; Timer_A CCR0
ADC12_VECTOR    .equ    0FFEEh      ; ADC12
USART0TX_VECTOR .equ    0FFF0h      ; USART0 transmit, I2C
USART0RX_VECTOR .equ    0FFF2h      ; USART0 receive
WDT_VECTOR      .equ    0FFF4h      ; watchdog timer
COMPARATORA_VECTOR .equ    0FFF6h   ; Comparator_A
TIMERB1_VECTOR  .equ    0FFF8h      ; Timer_B CCR1 to CCR6, TBIFG
TIMERB0_VECTOR  .equ    0FFFAh      ; Timer_B CCR0
NMI_VECTOR      .equ    0FFFCh      ; NMI, oscillator fault, flash access violation
RESET_VECTOR    .equ    0FFFEh      ; reset

            .endif
