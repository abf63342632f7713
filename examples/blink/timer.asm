; The Timer_A compare interrupt and the delay subroutine of the blink example.
            .include "msp430.h"
            .global  delay, timer_isr, ticks

            .bss    ticks,2         ; timer periods since reset

            .text
; Counts one timer period.
timer_isr:  inc.w   &ticks
            reti

; Waits R15 loop turns; R15 is 0 on return.
delay:      dec.w   R15
            jnz     delay
            ret
