; Register, bit and interrupt vector names of the MSP430F122, for .include in
; assembler sources; the values follow the device's data sheet and the user's
; guide of its family. Modules: watchdog timer, flash controller, ports P1 to
; P3, basic clock, Timer_A3, USART0, Comparator_A.
; A second .include of this file in the same source adds nothing.

            .ifndef MSP430F122_H
MSP430F122_H    .equ    1

; Memory
RAM_START       .equ    0200h       ; first byte of RAM
RAM_END         .equ    02FFh       ; last byte of RAM
STACK_TOP       .equ    0300h       ; one past the end of RAM: initial SP
INFO_START      .equ    1000h       ; information flash, 256 bytes
FLASH_START     .equ    0F000h      ; main flash, up to the vectors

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
IFG1            .equ    0002h       ; interrupt flags 1
WDTIFG          .equ    0001h       ; watchdog overflow or security key violation
OFIFG           .equ    0002h       ; oscillator fault
NMIIFG          .equ    0010h       ; NMI pin
IE2             .equ    0001h       ; interrupt enable 2
URXIE0          .equ    0001h       ; USART0 receive
UTXIE0          .equ    0002h       ; USART0 transmit
IFG2            .equ    0003h       ; interrupt flags 2
URXIFG0         .equ    0001h       ; USART0 receive buffer full
UTXIFG0         .equ    0002h       ; USART0 transmit buffer empty
ME2             .equ    0005h       ; module enables 2
URXE0           .equ    0001h       ; USART0 receiver (UART mode)
USPIE0          .equ    0001h       ; USART0 transmitter and receiver (SPI mode)
UTXE0           .equ    0002h       ; USART0 transmitter (UART mode)
; The special function registers that hold each USART's bits
U0IE            .equ    IE2
U0IFG           .equ    IFG2
U0ME            .equ    ME2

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
XT2OFF          .equ    0080h       ; no XT2 here: leave set
DIVA_0          .equ    0000h       ; ACLK /1
DIVA_1          .equ    0010h       ; ACLK /2
DIVA_2          .equ    0020h       ; ACLK /4
DIVA_3          .equ    0030h       ; ACLK /8
DCOR            .equ    0001h       ; DCO current set by the external resistor
DIVS0           .equ    0002h       ; SMCLK divider
DIVS1           .equ    0004h
SELS            .equ    0008h       ; SMCLK from LFXT1CLK, not DCOCLK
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
SELM_2          .equ    0080h       ; MCLK from LFXT1CLK
SELM_3          .equ    00C0h       ; MCLK from LFXT1CLK

; Digital I/O ports P1 to P3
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

; Interrupt vector addresses (the vector table fills 0FFE0h to 0FFFFh)
PORT1_VECTOR    .equ    0FFE4h      ; port 1
PORT2_VECTOR    .equ    0FFE6h      ; port 2
USART0TX_VECTOR .equ    0FFECh      ; USART0 transmit
USART0RX_VECTOR .equ    0FFEEh      ; USART0 receive
TIMERA1_VECTOR  .equ    0FFF0h      ; Timer_A CCR1, CCR2, TAIFG
TIMERA0_VECTOR  .equ    0FFF2h      ; Timer_A CCR0
WDT_VECTOR      .equ    0FFF4h      ; watchdog timer
COMPARATORA_VECTOR .equ    0FFF6h   ; Comparator_A
NMI_VECTOR      .equ    0FFFCh      ; NMI, oscillator fault, flash access violation
RESET_VECTOR    .equ    0FFFEh      ; reset

            .endif
