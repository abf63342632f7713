/* Names peripheral register addresses and bit masks for the blink example. Each .equ value ends in
   h for hexadecimal. An equate only names a number and reserves no memory, so code must combine
   and write these values itself. */
; The registers and bits of the MSP430F149 that the blink example uses.
WDTCTL      .equ    0120h       ; watchdog timer control
WDTPW       .equ    5A00h       ; watchdog password
WDTHOLD     .equ    0080h       ; watchdog stopped

P1OUT       .equ    0021h       ; port 1 output
P1DIR       .equ    0022h       ; port 1 direction
LED         .equ    01h         ; the LED on P1.0

TACTL       .equ    0160h       ; Timer_A control
TACCTL0     .equ    0162h       ; Timer_A capture/compare control 0
TACCR0      .equ    0172h       ; Timer_A capture/compare 0
TASSEL_2    .equ    0200h       ; clock from SMCLK
MC_1        .equ    0010h       ; count up to TACCR0
CCIE        .equ    0010h       ; capture/compare interrupt enabled

STACK_TOP   .equ    0A00h       ; one past the end of RAM
