; Blinks the LED on P1.0: the main loop toggles it and waits in a delay
; subroutine; the Timer_A interrupt (timer.asm) counts the timer periods.
            .include "msp430.h"
            .global  delay, timer_isr, ticks

            .text
reset:      mov.w   #STACK_TOP,SP
            mov.w   #WDTPW+WDTHOLD,&WDTCTL
            bis.b   #LED,&P1DIR
            bic.b   #LED,&P1OUT
            clr.w   &ticks
            mov.w   #1000,&TACCR0
            mov.w   #CCIE,&TACCTL0
            mov.w   #TASSEL_2+MC_1,&TACTL
            eint
loop:       xor.b   #LED,&P1OUT
            mov.w   #3,R15
            call    #delay
            jmp     loop

; Every vector but the timer's restarts the program.
            .sect   "Int_Vect"
            .word   reset, reset, reset, reset, reset, reset
            .word   timer_isr
            .word   reset, reset, reset, reset, reset, reset, reset, reset
            .word   reset
