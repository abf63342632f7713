/* Defines only assembly-time constants, with no code or storage, so an .include of it reserves no
   memory. Register names are addresses. Bit names are masks that are added together into the value
   written, and the composite settings are such sums worked out in advance, password included:
   WDT_ADLY_250 = 5A00h+0010h+0008h+0004h+0001h = 5A1Dh. Many masks share a value across registers
   (WDTIE, WDTIFG, TAIFG and CCIFG are all 0001h), so a bit name has meaning only in the register
   its group sits under. The .ifndef guard works only while MSP430F412_H is defined nowhere else. */
; Register, bit and interrupt vector names of the MSP430F412, for .include in
; assembler sources; the values follow the device's data sheet and the user's
; guide of its family. Modules: watchdog timer, flash controller, ports P1 to
; P6, FLL+ clock, basic timer 1, LCD controller, Timer_A3, Comparator_A, supply
; voltage supervisor.
; A second .include of this file in the same source adds nothing.

            .ifndef MSP430F412_H
MSP430F412_H    .equ    1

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
BTIE            .equ    0080h       ; basic timer interval
IFG2            .equ    0003h       ; interrupt flags 2
BTIFG           .equ    0080h       ; basic timer interval elapsed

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

; FLL+ clock module
SCFI0           .equ    0050h       ; system clock frequency integrator 0
SCFI1           .equ    0051h       ; system clock frequency integrator 1: DCO tap, modulator
SCFQCTL         .equ    0052h       ; system clock frequency control: multiplier N
FLL_CTL0        .equ    0053h       ; FLL+ control 0
FLL_CTL1        .equ    0054h       ; FLL+ control 1
FN_2            .equ    0004h       ; DCO range: FN_2..FN_8, the highest set bit counts
FN_3            .equ    0008h
FN_4            .equ    0010h
FN_8            .equ    0020h
FLLD0           .equ    0040h       ; loop divider D
FLLD1           .equ    0080h
FLLD_1          .equ    0000h       ; D = 1
FLLD_2          .equ    0040h       ; D = 2
FLLD_4          .equ    0080h       ; D = 4
FLLD_8          .equ    00C0h       ; D = 8
SCFQ_M          .equ    0080h       ; modulation off
; Multipliers N for a DCOCLK of (N+1) x 32768 Hz (DCOPLUS clear, or D = 1)
SCFQ_64K        .equ    0001h
SCFQ_128K       .equ    0003h
SCFQ_256K       .equ    0007h
SCFQ_512K       .equ    000Fh
SCFQ_1M         .equ    001Fh
SCFQ_2M         .equ    003Fh
SCFQ_4M         .equ    007Fh
DCOF            .equ    0001h       ; DCO fault
LFOF            .equ    0002h       ; LFXT1 low-frequency fault
XT1OF           .equ    0004h       ; LFXT1 high-frequency fault
XT2OF           .equ    0008h       ; XT2 fault (no XT2 here)
XCAP0PF         .equ    0000h       ; LFXT1 load capacitors: about 1 pF effective
XCAP10PF        .equ    0010h       ; about 6 pF effective
XCAP14PF        .equ    0020h       ; about 8 pF effective
XCAP18PF        .equ    0030h       ; about 10 pF effective
XTS_FLL         .equ    0040h       ; LFXT1 in high-frequency mode
DCOPLUS         .equ    0080h       ; DCOCLK is the DCO itself, not the DCO divided by D
FLL_DIV0        .equ    0001h       ; ACLK divider for the ACLK/n output
FLL_DIV1        .equ    0002h
FLL_DIV_1       .equ    0000h       ; ACLK/1
FLL_DIV_2       .equ    0001h       ; ACLK/2
FLL_DIV_4       .equ    0002h       ; ACLK/4
FLL_DIV_8       .equ    0003h       ; ACLK/8
SELS            .equ    0004h       ; SMCLK from XT2CLK (no XT2 here)
SELM0           .equ    0008h       ; MCLK source
SELM1           .equ    0010h
SELM_DCO        .equ    0000h       ; MCLK from DCOCLK
SELM_XT2        .equ    0010h       ; MCLK from XT2CLK (no XT2 here)
SELM_A          .equ    0018h       ; MCLK from LFXT1CLK
XT2OFF          .equ    0020h       ; no XT2 here: leave set
SMCLKOFF        .equ    0040h       ; SMCLK off

; Basic timer 1
BTCTL           .equ    0040h       ; control
BTCNT1          .equ    0046h       ; counter 1
BTCNT2          .equ    0047h       ; counter 2
BTIP0           .equ    0001h       ; interval: fCLK2 / 2, 4, .. 256
BTIP1           .equ    0002h
BTIP2           .equ    0004h
BTFRFQ0         .equ    0008h       ; LCD frame frequency: ACLK / 32, 64, 128, 256
BTFRFQ1         .equ    0010h
BTDIV           .equ    0020h       ; BTCNT2 clocked by ACLK/256 (through BTCNT1)
BTHOLD          .equ    0040h       ; BTCNT1 stopped, and BTCNT2 with BTDIV set
BTSSEL          .equ    0080h       ; without BTDIV: BTCNT2 clocked by SMCLK, not ACLK
BT_fLCD_DIV32   .equ    0000h       ; LCD frame frequency ACLK/32
BT_fLCD_DIV64   .equ    0008h       ; ACLK/64
BT_fLCD_DIV128  .equ    0010h       ; ACLK/128
BT_fLCD_DIV256  .equ    0018h       ; ACLK/256
; Intervals in milliseconds with a 32768 Hz ACLK
BT_ADLY_0_064   .equ    0000h
BT_ADLY_0_125   .equ    0001h
BT_ADLY_0_25    .equ    0002h
BT_ADLY_0_5     .equ    0003h
BT_ADLY_1       .equ    0004h
BT_ADLY_2       .equ    0005h
BT_ADLY_4       .equ    0006h
BT_ADLY_8       .equ    0007h
BT_ADLY_16      .equ    BTDIV+0000h
BT_ADLY_32      .equ    BTDIV+0001h
BT_ADLY_64      .equ    BTDIV+0002h
BT_ADLY_125     .equ    BTDIV+0003h
BT_ADLY_250     .equ    BTDIV+0004h
BT_ADLY_500     .equ    BTDIV+0005h
BT_ADLY_1000    .equ    BTDIV+0006h
BT_ADLY_2000    .equ    BTDIV+0007h

; LCD controller (96 segments in 4-mux mode)
LCDCTL          .equ    0090h       ; control
LCDM1           .equ    0091h       ; memory 1: segment lines S0 and S1
LCDM2           .equ    0092h       ; memory 2: segment lines S2 and S3
LCDM3           .equ    0093h       ; memory 3: segment lines S4 and S5
LCDM4           .equ    0094h       ; memory 4: segment lines S6 and S7
LCDM5           .equ    0095h       ; memory 5: segment lines S8 and S9
LCDM6           .equ    0096h       ; memory 6: segment lines S10 and S11
LCDM7           .equ    0097h       ; memory 7: segment lines S12 and S13
LCDM8           .equ    0098h       ; memory 8: segment lines S14 and S15
LCDM9           .equ    0099h       ; memory 9: segment lines S16 and S17
LCDM10          .equ    009Ah       ; memory 10: segment lines S18 and S19
LCDM11          .equ    009Bh       ; memory 11: segment lines S20 and S21
LCDM12          .equ    009Ch       ; memory 12: segment lines S22 and S23
LCDMEM          .equ    LCDM1       ; first memory byte
LCDON           .equ    0001h       ; timing generator and Rxx on
LCDSON          .equ    0004h       ; segments on
LCDMX0          .equ    0008h       ; mode: static, 2-, 3-, 4-mux
LCDMX1          .equ    0010h
LCDP0           .equ    0020h       ; which shared pins are segment lines
LCDP1           .equ    0040h
LCDP2           .equ    0080h
LCDSTATIC       .equ    LCDSON      ; static mode, segments on
LCD2MUX         .equ    LCDMX0+LCDSON ; 2-mux mode, segments on
LCD3MUX         .equ    LCDMX1+LCDSON ; 3-mux mode, segments on
LCD4MUX         .equ    LCDMX1+LCDMX0+LCDSON ; 4-mux mode, segments on
LCDSG0          .equ    0000h       ; segment group 0 only; the others are ports
LCDSG0_1        .equ    0020h       ; groups 0 to 1
LCDSG0_2        .equ    0040h       ; groups 0 to 2
LCDSG0_3        .equ    0060h       ; groups 0 to 3
LCDSG0_4        .equ    0080h       ; groups 0 to 4
LCDSG0_5        .equ    00A0h       ; groups 0 to 5
LCDSG0_6        .equ    00C0h       ; groups 0 to 6
LCDSG0_7        .equ    00E0h       ; every group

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
BASICTIMER_VECTOR .equ    0FFE0h    ; basic timer
PORT2_VECTOR    .equ    0FFE2h      ; port 2
PORT1_VECTOR    .equ    0FFE8h      ; port 1
TIMERA1_VECTOR  .equ    0FFEAh      ; Timer_A CCR1, CCR2, TAIFG
TIMERA0_VECTOR  .equ    0FFECh      ; Timer_A CCR0
WDT_VECTOR      .equ    0FFF4h      ; watchdog timer
COMPARATORA_VECTOR .equ    0FFF6h   ; Comparator_A
NMI_VECTOR      .equ    0FFFCh      ; NMI, oscillator fault, flash access violation
RESET_VECTOR    .equ    0FFFEh      ; reset

            .endif
