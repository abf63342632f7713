#!/usr/bin/env python3
"""Writes the sources of the assembler's golden corpus.

Each case is a folder under corpus/ holding main.asm (the source assembled),
any files it includes, and `options`: the command-line options of the run,
one line. The cases together cover every instruction and addressing mode,
every number form, every directive, macros and conditional assembly, include
files, the listing, and the messages of errors and warnings; some are
written with CR LF line ends. regenerate.sh runs this script and then stores
what the current tormexal makes of each case; corpus.py compares against it.

The sources are written out as they stand here, so that a change to one
case shows as a change to its text.

    make_corpus.py           writes the sources into corpus/
    make_corpus.py --check   fails when corpus/ holds other sources than it
                             would write
"""
import os
import shutil
import sys
import tempfile

CASES = []


def case(name, options="-l", crlf=False):
    """Registers a function that returns the case's files: a dict of name to
    text, or the text of main.asm alone."""

    def register(function):
        CASES.append((name, options, crlf, function))
        return function

    return register


def lines(*rows):
    """Source text from rows; a row may be a list of rows."""
    out = []
    for row in rows:
        if isinstance(row, (list, tuple)):
            out.extend(row)
        else:
            out.append(row)
    return "\n".join(out) + "\n"


DOUBLE_OPERAND = ["mov", "add", "addc", "subc", "sub", "cmp", "dadd", "bit",
                  "bic", "bis", "xor", "and", "or"]


@case("double_operand")
def double_operand():
    rows = ["; Every double-operand instruction with every source mode into a",
            "; register, as a word and as a byte, then every destination mode.",
            "\t.text\t0C000h",
            "table\t.word\t1234h, 5678h"]
    for op in DOUBLE_OPERAND:
        rows.append(f"; {op}")
        for size, value in (("", "#1234h"), (".b", "#12h")):
            rows += [f"\t{op}{size}\tR4,R5",
                     f"\t{op}{size}\t2(R4),R5",
                     f"\t{op}{size}\t&0200h,R5",
                     f"\t{op}{size}\t@R4,R5",
                     f"\t{op}{size}\t@R4+,R5",
                     f"\t{op}{size}\t{value},R5",
                     f"\t{op}{size}\t#table,R5"]
    rows += ["; destinations",
             "\tmov\tR5,R6",
             "\tmov\tR5,4(R6)",
             "\tmov\tR5,-4(R6)",
             "\tmov\tR5,&0202h",
             "\tmov\tR5,table(R6)",
             "\tmov\tR5,&table",
             "\tmov.b\t@R5+,0(R6)",
             "\tmov\t2(R4),4(R5)",
             "\tmov\t#1234h,&0200h",
             "\tadd.w\t&0200h,&0202h",
             "\tMOV.B\tR5,R6",
             "\tMov.W\tr5,r6"]
    return lines(rows)


@case("single_operand")
def single_operand():
    modes = ["R5", "2(R5)", "&0200h", "@R5", "@R5+"]
    rows = ["; The single-operand instructions with their modes and sizes.", "\t.text"]
    for op in ("rrc", "rra"):
        rows += [f"\t{op}\t{mode}" for mode in modes]
        rows += [f"\t{op}.b\tR5", f"\t{op}.w\t@R5"]
    for op in ("swpb", "sxt"):
        rows += [f"\t{op}\t{mode}" for mode in modes]
    rows += [f"\tpush\t{mode}" for mode in modes]
    rows += ["\tpush.b\tR5", "\tpush\t#5", "\tpush\t#1", "\tpush\t#sub", "\tpush.b\t#12h"]
    rows += [f"\tcall\t{mode}" for mode in modes]
    rows += ["\tcall\t#sub", "\tcall\t#0F000h", "\treti", "sub\tret"]
    return lines(rows)


@case("emulated")
def emulated():
    sized = ["adc", "dadc", "dec", "decd", "inc", "incd", "sbc", "inv", "not",
             "rla", "rlc", "clr", "tst"]
    rows = ["; Every emulated instruction; the sized ones as words and bytes on",
            "; a register, an index and an absolute address.", "\t.text"]
    for op in sized:
        rows += [f"\t{op}\tR5", f"\t{op}.b\tR5", f"\t{op}\t2(R6)", f"\t{op}.b\t&0200h"]
    rows += ["\tpop\tR5", "\tpop.b\tR6", "\tpop\t2(R7)", "\tpop\t&0200h",
             "\tbr\t#target", "\tbr\tR5", "\tbr\t@R5", "\tbr\t@R5+", "\tbr\t2(R5)",
             "\tbranch\t&0200h",
             "\tclrc", "\tclrn", "\tclrz", "\tsetc", "\tsetn", "\tsetz",
             "\tdint", "\teint", "\tnop", "target\tret"]
    return lines(rows)


@case("jumps")
def jumps():
    conditions = ["jne", "jnz", "jeq", "jz", "jnc", "jlo", "jc", "jhs", "jn", "jge",
                  "jl", "jmp"]
    rows = ["; Every jump backward and forward, and the farthest targets each way.",
            "\t.text", "back\tnop"]
    rows += [f"\t{op}\tback" for op in conditions]
    rows += [f"\t{op}\tahead" for op in conditions]
    rows += ["ahead\tnop", "\tjmp\tahead"]
    # 511 words from far to the jump: the farthest target behind a jump.
    rows += ["far\t.word\t0"]
    rows += ["\t.word\t" + ", ".join(["0"] * 30) for _ in range(17)]
    rows += ["\tjmp\tfar"]
    # The farthest target ahead: 511 words between the jump and it.
    rows += ["\tjne\tnear"]
    rows += ["\t.word\t" + ", ".join(["0FFFFh"] * 30) for _ in range(17)]
    rows += ["\t.word\t0FFFFh", "near\tret"]
    return lines(rows)


@case("constant_generator")
def constant_generator():
    return lines(
        "; Immediates the constant generators make, and those that need a word.",
        "FOUR\t.equ\t4",
        "\t.text",
        [f"\tmov\t#{v},R5" for v in ("0", "1", "2", "4", "8", "-1", "0FFFFh", "3", "16", "-2",
                                       "FOUR", "LATER")],
        [f"\tmov.b\t#{v},R5" for v in ("0", "1", "2", "4", "8", "-1", "0FFh", "3")],
        "\tadd\t#1,&0200h",
        "\tadd.b\t#8,2(R5)",
        "\tcmp\t#2,R5",
        "\tbis\t#4,SR",
        "LATER\t.equ\t2")


@case("registers")
def registers():
    names = ([f"r{n}" for n in range(16)] + [f"R{n}" for n in range(16)] +
             ["pc", "pC", "Pc", "PC", "sp", "sP", "Sp", "SP", "sr", "sR", "Sr", "SR",
              "cg1", "cG1", "Cg1", "CG1", "cg2", "cG2", "Cg2", "CG2"])
    return lines(
        "; Every spelling of every register, and register aliases.",
        "count\t.equ\tR10",
        "acc\t.set\tr11",
        "again\t.equ\tcount",
        "\t.text",
        [f"\tmov\t{name},R4" for name in names],
        "\tmov\tcount,acc",
        "\tinc\tagain",
        "\tmov\t@count+,2(acc)",
        "\tpush\tcount")


@case("symbolic_and_absolute")
def symbolic_and_absolute():
    return lines(
        "; Labels as addresses: absolute, immediate, indexed and bare (symbolic,",
        "; warned), backward and forward.",
        "\t.data",
        "var\t.word\t0",
        "\t.text",
        "\tmov\tvar,R5",
        "\tmov\t&var,R5",
        "\tmov\t#var,R5",
        "\tmov\tvar(PC),R5",
        "\tmov\tR5,var",
        "\tmov\t2+var(R6),R7",
        "\tmov\t&var+2,R5",
        "\tmov\t&later,R5",
        "\tmov\tlater-2(R4),&var",
        "\tmov\t0200h,R5",
        "later\tnop")


@case("numbers")
def numbers():
    return lines(
        "; Every number form: each base, either case of its suffix, leading",
        "; zeros, the binary suffix that is a hexadecimal digit.",
        "\t.text",
        "\t.word\t255, 255d, 255D, 0FFh, 0ffH, 377q, 377Q, 11111111b, 11111111B",
        "\t.word\t0, 00012, 10B, 0h, 65535, 0FFFFh, 1010b, 17q, 0Ah, 7FFFh",
        "\t.byte\t10b, 17q, 0Ah, 255, 0, 0ffh, 001, 177q",
        "\t.even",
        "\tmov\t#10b,R5",
        "\tmov\t#17q,R5",
        "\tmov\t#0Ah,R5",
        "\tmov\t#1234,R5",
        "\tmov\t#0ABCDh,R5",
        "\tmov\t#0abcdh,R5",
        "N\t.equ\t100q",
        "\tmov\t#N,R6")


@case("expressions")
def expressions():
    return lines(
        "; Every operator, precedence, grouping and parentheses; label",
        "; arithmetic.",
        "K\t.equ\t6",
        "ONE\t.equ\t--1",
        "BIG\t.equ\t0FFFFFFFFh/2",
        "\t.text",
        "\t.word\t1+2*3, (1+2)*3, 8-2-1, 2<<3+1, 5<=5, 6<=5, 3=3, 3==4",
        "\t.word\t3!=4, 3<>3, 7>5, 5>=6, 5<6, 6>=6, 5>6, 4<4",
        "\t.word\t~0, !0, !5, -1, 10/3, 10%3, 0FFFFh>>4, 1<<15",
        "\t.word\t0F0h&3Ch, 0F0h^0FFh, 0F0h|0Fh, K*K-K/2, (K+1)*(K-1), -K",
        "\t.word\tONE, BIG>>16, 0FFFFFFFFh>>31, 1<<33, (-1), ((2)), 1+2<<1, 7-(2-1)",
        "\t.word\t2*3+4*5, 1|2&3, 1^3|4, 100/10/5, 2-3+4",
        "lab1\tnop",
        "lab2\tnop",
        "\t.word\tlab2-lab1, lab1+4, lab2-2, lab1-K, 1+lab2",
        "\tmov\t#lab2-lab1,R5",
        "\tmov\t#lab1+K*2,R5",
        "\tmov\tlab2-lab1(R5),R6",
        "\t.byte\tlab2-lab1, K*2")


@case("values_that_do_not_fit")
def values_that_do_not_fit():
    return lines(
        "; Values beyond their field: warned, and what is stored.",
        "\t.text",
        "\tmov.b\t#1234,R5",
        "\tmov.b\t#0FF7Fh,R5",
        "\tmov.b\t#0FF80h,R5",
        "\tmov.b\t#256,R5",
        "\tmov\t#10000h,R5",
        "\tmov\t#-32769,R5",
        "\tmov\t#4294967296,R6",
        "\tmov\t#99999999999,R6",
        "\t.word\t70000, 4294967296, -32768, 0FFFFh",
        "\t.byte\t300, -1, -128, -129, 0FF80h",
        "\t.even",
        "\tmov\t2(R5),70000(R6)",
        "\tmov\t&12345h,R5")


@case("sections")
def sections():
    return lines(
        "; Sections with addresses, switched back and forth; an address given",
        "; too late is warned and ignored.",
        "\t.text\t0F000h",
        "start\tmov\t#1,R5",
        "\t.data\t0200h",
        "value\t.word\t5",
        "\t.sect\t\"vectors\", 0FFE0h",
        "\t.word\tstart",
        "\t.sect\t\"consts\"",
        "\t.word\t1, 2",
        "\t.text",
        "\tmov\t&value,R6",
        "\t.text\t0E000h",
        "\t.data",
        "\t.word\t6",
        "\t.sect\t\"vectors\"",
        "\t.word\tvalue",
        "\t.sect\t\" spaced \"",
        "\t.byte\t1",
        "\t.data\t\"0300h\"",
        "\t.text",
        "\tjmp\tstart")


@case("data")
def data():
    return lines(
        "; Bytes, strings and words, aligned and not.",
        "\t.text",
        "bytes\t.byte\t\"AB\", 3, \"a,b\", 0",
        "text\t.string\t\"Hello, world\"",
        "empty\t.string\t\"\"",
        "odd\t.byte\t1",
        "\t.word\t1234h",
        "\t.even",
        "\t.even",
        "words\t.word\t1, 2, 3, 4, 5",
        "\t.word\tbytes, text, words",
        "\t.align",
        "\t.byte\t\"x\"",
        "\t.align\t2",
        "\t.even",
        "label\t.even",
        "\t.string\t\"in \"\"quotes\"\"\"")


@case("bss_and_usect")
def bss_and_usect():
    return lines(
        "; Uninitialised storage: sizes, typed storage, addresses.",
        "N\t.equ\t4",
        "\t.text",
        "\tmov\t#buffer,R5",
        "\t.bss\tbuffer, 16",
        "\t.bss\tflag",
        "\t.bss\tword1, \"w\"",
        "\t.bss\ttable, \"a[N+1]w\"",
        "\t.bss\tmatrix, \"a[2]a[3]b\"",
        "\t.bss\tptr, \"pw\"",
        "\t.bss\tptrs, \"a[10]pw\"",
        "\t.bss\tlong1, 4",
        "\t.bss\tpair, 2",
        "\t.bss\tnamed, \"a[10]a[20]q\"",
        "cnt\t.usect\t\"udata\", 2",
        "long2\t.usect\t\"udata\", \"d\"",
        "chars\t.usect\t\"udata\", \"a[12]c\"",
        "other\t.usect\t\"udata2\", 3",
        "\tmov\t&cnt,R6",
        "\tmov\t#table+2,R7",
        "\tmov\t&flag,R8")


@case("bss_address")
def bss_address():
    return lines(
        "; A .bss address given with the first reservation, then again.",
        "\t.bss\tfirst, 2, 0400h",
        "\t.bss\tsecond, 2, 0500h",
        "\t.text",
        "\tmov\t&first,R5",
        "\tmov\t&second,R5")


@case("declarations")
def declarations():
    return lines(
        "; Names for other objects: exported, external, global either way.",
        "\t.def\tmain, table",
        "\t.ref\tputc, getc",
        "\t.global\tshared, missing",
        "\t.text",
        "main\tcall\t#putc",
        "\tcall\t#getc",
        "\tmov\t#missing+4,R5",
        "\tmov\t&putc,R6",
        "\tmov\tputc+2(R4),R7",
        "\tbr\t#missing",
        "shared\tnop",
        "\t.data",
        "table\t.word\tmain, putc, missing, shared+2, getc-2",
        "\t.word\ttable, 0")


@case("local_labels")
def local_labels():
    return lines(
        "; Local labels: a block ends at .newblock, at a change of section and",
        "; when an include file is opened or closed.",
        "\t.text",
        "wait\tmov\t#100,R15",
        "$1\tdec\tR15",
        "\tjnz\t$1",
        "\tjmp\t$2",
        "$2\tnop",
        "\t.newblock",
        "\tmov\t#200,R15",
        "$1\tdec\tR15",
        "\tjnz\t$1",
        "\tjmp\t$loop",
        "$loop\tnop",
        "\t.data",
        "\t.text",
        "$1\tnop",
        "\tjmp\t$1",
        "\tret")


IGNORED = [".asg", ".break", ".elseif", ".emsg", ".endloop", ".endstruct", ".eval",
           ".fclist", ".fcnolist", ".field", ".label", ".length", ".list", ".loop",
           ".mlib", ".mlist", ".mmsg", ".mnolist", ".nolist", ".option", ".page",
           ".space", ".sslist", ".ssnolist", ".struct", ".tag", ".title", ".var",
           ".width", ".wmsg"]


@case("ignored_directives")
def ignored_directives():
    return lines(
        "; Directives that are accepted without effect, unknown ones, and",
        "; labels and operands that directives do not use.",
        "\t.text",
        [f"\t{d}\t1" for d in IGNORED],
        [f"\t{d}" for d in IGNORED[:3]],
        "\t.unknown\tx, y",
        "\t.TEXT",
        "lab\t.page",
        "\tnop",
        "lab2\t.even",
        "\t.even\t2",
        "lab3\t.newblock",
        "\t.newblock\tx",
        "\t.endif",
        "\t.else",
        "\t.endm",
        "\t.exitm",
        "lab4\t.text",
        "\t.def",
        "\tnop")


@case("end_directive")
def end_directive():
    return lines(
        "; Nothing after .end is assembled; the lines are still listed.",
        "\t.text",
        "start\tnop",
        "\tjmp\tstart",
        "lab\t.end\tx",
        "\tmov\t#1,R5",
        "after\tnop",
        "\tbogus line",
        "\t.word\t1")


@case("macros")
def macros():
    return lines(
        "; Macros: parameters, nesting, replaced instructions, colons, directives",
        "; in a body (taken at every call), .exitm, redefinition, a label on a",
        "; call.",
        "addto\t.macro\tsrc, dst",
        "\tadd\t:src:,:dst:",
        "\t.endm",
        "swap\t.macro\ta, b",
        "\txor\t:a:,:b:",
        "\txor\t:b:,:a:",
        "\txor\t:a:,:b:",
        "\t.endm",
        "twice\t.macro\tx",
        "\taddto\t:x:, R6",
        "\taddto\t:x:, R7",
        "\t.endm",
        "nop\t.macro",
        "\tmov\t#0,R3\t; a macro replaces the instruction",
        "\t.endm",
        "colons\t.macro",
        "\tmov\t#1,R5\t; colons: free without parameters",
        "\t.endm",
        "data\t.macro\tv",
        "\t.word\t:v:",
        "\t.word\t99\t; a directive, assembled at every call",
        "\tmov\t#:v:,R8",
        "\t.endm",
        "part\t.macro",
        "\tinc\tR9",
        "\t.exitm",
        "\tinc\tR10",
        "\t.endm",
        "chain\t.macro\tp, q",
        "\tmov\t:p:,R11",
        "\t.endm",
        "addto\t.macro\tx",
        "\tsub\t:x:,R4",
        "\t.endm",
        "\t.text",
        "\taddto\t#5, R6",
        "\tswap\tR4, R5",
        "\ttwice\t#2",
        "\tnop",
        "\tcolons",
        "\tdata\t7",
        "\tpart",
        "\tchain\t:q:, 2(R5)",
        "here\tcolons")


@case("macro_errors", options="-l -c40")
def macro_errors():
    return lines(
        "; What a macro can get wrong, each at its line.",
        "two\t.macro\ta, b",
        "\tadd\t:a:,:b:",
        "\t.endm",
        "left\t.macro\ta",
        "\tmov\t:a:,:b:",
        "\t.endm",
        "label\t.macro\ta",
        "here:\tmov\t:a:,R5",
        "\t.endm",
        "deep\t.macro",
        "\tdeep",
        "\t.endm",
        "\t.macro\tx",
        "\t.endm",
        "1bad\t.macro",
        "\t.endm",
        "bad\t.macro\tp-q",
        "\t.endm",
        "outer\t.macro",
        "inner\t.macro",
        "\t.endm",
        "\t.text",
        "\ttwo\tR5",
        "\ttwo\tR5, R6, R7",
        "\ttwo\t, R6",
        "\tleft\tR5",
        "\tlabel\tR6",
        "\tlabel\tR7",
        "\tADDTO\t#1, R6",
        "\tdeep")


@case("conditionals", options="-l -dDEBUG -dLEVEL=2")
def conditionals():
    return lines(
        "; Conditional blocks: .if, .ifdef, .ifndef, .else toggling, nesting,",
        "; skipped inner blocks, blocks in a macro definition.",
        "ON\t.equ\t1",
        "\t.text",
        "\t.if\tON",
        "\tmov\t#1,R5",
        "\t.else",
        "\tmov\t#2,R5",
        "\t.endif",
        "\t.if\tON-1",
        "\tmov\t#3,R5",
        "\t.else",
        "\tmov\t#4,R5",
        "\t.else",
        "\tmov\t#5,R5",
        "\t.endif",
        "\t.ifdef\tDEBUG",
        "\tinc\tR6",
        "\t.endif",
        "\t.ifndef\tDEBUG",
        "\tinc\tR7",
        "\t.endif",
        "\t.ifdef\tstart",
        "\tinc\tR8",
        "\t.endif",
        "\t.if\tLEVEL>1",
        "\t.ifndef\tRELEASE",
        "\tnop",
        "\t.if\tLEVEL==2",
        "\tsetc",
        "\t.endif",
        "\t.endif",
        "\t.endif",
        "\t.if\t0",
        "\t.if\t1",
        "\tinc\tR9",
        "\t.endif",
        "\tinc\tR10",
        "\t.endif",
        "\t.if\t0",
        "\t.elseif\t1",
        "\tinc\tR11",
        "\t.endif",
        "\t.if\tON",
        "\t.elseif\t0",
        "\tinc\tR12",
        "\t.endif",
        "pick\t.macro",
        "\t.if\tLEVEL>5",
        "\tmov\t#5,R13",
        "\t.else",
        "\tmov\t#0,R13",
        "\t.endif",
        "\t.endm",
        "start\tnop",
        "\tpick")


@case("conditional_errors")
def conditional_errors():
    return lines(
        "; A block closed inside a macro definition, conditions that cannot be",
        "; evaluated, and a block left open.",
        "\t.text",
        "\t.if\t1",
        "m\t.macro",
        "\tnop",
        "\t.endif",
        "\t.endm",
        "\tm",
        "\t.if\t1",
        "\tinc\tR5",
        "\t.if\t2/0",
        "\tinc\tR6",
        "\t.endif",
        "\t.ifdef",
        "\t.endif",
        "\t.if\tUNDEFINED",
        "\tinc\tR14",
        "\t.endif")


@case("includes", options="-l -e93 -iinc")
def includes():
    return {
        "main.asm": lines(
            "; Include files: nested, found in an include folder (and its own",
            "; includes there first), .copy, the -e symbols of the included files.",
            "\t.include\t\"defs.inc\"",
            "\t.copy\t\"lib.inc\"",
            "\t.text",
            "start\tmov\t#WDTPW+WDTHOLD,&WDTCTL",
            "$1\tdec\tR5",
            "\tjnz\t$1",
            "\tsetbit\tBIT0, &P1OUT",
            "\t.include \"code.inc\"",
            "\t.include \"code.inc\"",
            "\t.if\tHAVE_LIB",
            "\tcall\t#helper",
            "\t.endif"),
        "defs.inc": lines(
            "WDTCTL\t.equ\t0120h",
            "WDTPW\t.equ\t5A00h",
            "WDTHOLD\t.equ\t0080h",
            "\t.if\t0",
            "\t.endif"),
        "inc/lib.inc": lines(
            "; found in the -i folder; its own include is found there first",
            "\t.include \"bits.inc\"",
            "HAVE_LIB\t.equ\t1",
            "setbit\t.macro\tbit, reg",
            "\tbis.b\t#:bit:,:reg:",
            "\t.endm",
            "\t.text",
            "helper\tret"),
        "inc/bits.inc": lines(
            "BIT0\t.equ\t1",
            "P1OUT\t.equ\t21h"),
        "code.inc": lines(
            "; included twice: a file may come again once it is closed",
            "\tinc\tR6"),
        "bits.inc": lines(
            "; not taken: the include folder is current while lib.inc is read",
            "BIT0\t.equ\t80h",
            "P1OUT\t.equ\t99h"),
    }


@case("include_missing")
def include_missing():
    return lines(
        "; An include file that is not there ends the run.",
        "\t.text",
        "\tnop",
        "\t.include\t\"nothere.h\"",
        "\tnop")


@case("include_itself")
def include_itself():
    return {
        "main.asm": lines("\t.text", "\tnop", "\t.include \"a.inc\""),
        "a.inc": lines("\tinc\tR5", "\t.include \"b.inc\""),
        "b.inc": lines("\tinc\tR6", "\t.include \"a.inc\""),
    }


@case("include_syntax")
def include_syntax():
    return {
        "main.asm": lines(
            "; Include names must be quoted; the assembly goes on.",
            "\t.include\tdefs.inc",
            "\t.include\t\"defs.inc",
            "\t.copy",
            "\t.text",
            "\tnop"),
        "defs.inc": "X\t.equ\t1\n",
    }


@case("errors")
def errors():
    return lines(
        "; Errors on lines of their own; the lines after each one are still",
        "; assembled.",
        ".text",
        "1abc\tnop",
        "a-b\tnop",
        "\tmvo\tR5,R6",
        "\tmov.x\tR5,R6",
        "\tswpb.b\tR5",
        "\tclrc\tR5",
        "\treti\tR5",
        "\tmov\tR5",
        "\tjmp\ta,b",
        "\tmov\t@5,R6",
        "\tmov\tR5,#5",
        "\tadd\tR5,#0",
        "\tadd\tR5,#1",
        "\tmov\t@R5,@R6",
        "\tmov\tR16,R5",
        "\tmov\t#19q,R5",
        "\tmov\t#1+,R5",
        "\tmov\t#(1,R5",
        "\tmov\t#1/0,R5",
        "\t.byte",
        "\t.word",
        "\t.byte\t\"ab;c\"",
        "\t.sect",
        "\t.sect\t\"ninechars\"",
        "\t.usect\t\"u\", 2",
        "\t.bss",
        "dup\tnop",
        "dup\tnop",
        "X\t.equ\t1",
        "X\t.equ\t2",
        "\tnop")


@case("more_errors")
def more_errors():
    return lines(
        "; More errors: operand lists, names in use, sections, allocations.",
        "\t.text",
        "\tmov\t#1,,R5",
        "\tmov\tR5,",
        "\tinc",
        "\tmov\t\"a,R5",
        "\tnop;x",
        "\tjmp\tstart+2",
        "r4\tnop",
        "\t.def\tX",
        "X\t.equ\t5",
        "\t.ref\tX",
        "\t.global\tR5",
        "\t.text\t1,2",
        "\t.sect\t\"a\", 1, 2",
        "v\t.usect\t\"u\"",
        "\t.usect\t\"u\", 2",
        "w\t.usect\tu, 2",
        "\t.bss\tb, \"x\"",
        "\t.bss\ta, 1, 2, 3",
        "\t.sect\t\"u2\"",
        "s\t.usect\t\"u2\", 1",
        "\t.bss\tz, \"a[0]b\"",
        "\t.word\tundefined*2",
        "\t.byte\tstart",
        "start\tnop",
        "\t.string\t\"open")


@case("error_limit", options="-l -c3")
def error_limit():
    return lines(
        "; The error limit stops the assembly.",
        "\t.text",
        "\tbad1",
        "\tbad2",
        "\tbad3",
        "\tbad4",
        "\tnop")


@case("error_limit_at_the_end", options="-c2")
def error_limit_at_the_end():
    return lines(
        "; The error limit reached by references found undefined at the end.",
        "\t.text",
        "\tjmp\tone",
        "\tmov\t#two,R5",
        "\t.word\tthree")


@case("undefined_references")
def undefined_references():
    return lines(
        "; Values completed at the end of the source that cannot be.",
        "\t.text",
        "start\tjmp\tnowhere",
        "\tmov\t#missing,R5",
        "\t.word\tabsent+1",
        "\tjmp\telsewhere",
        "\tjmp\tfar",
        "\t.word\t" + ", ".join(["0"] * 30),
        ["\t.word\t" + ", ".join(["0"] * 32) for _ in range(16)],
        "far\tnop",
        "\t.byte\tlater",
        "\t.even",
        "later\tnop",
        "\t.def\tundefined",
        "\tmov\t#undefined,R6",
        "\t.data",
        "elsewhere\tnop")


@case("warnings")
def warnings():
    return lines(
        "; Warnings: the object is written all the same.",
        "\t.text",
        "lab\t.even",
        "\t.even\t1",
        "\t.byte\t1",
        "\t.word\t2",
        "\t.even",
        "\tmov\t0200h,R5",
        "\tmov\t4(R3),R5",
        "\tmov\t2(CG2),R6",
        "m\t.macro",
        "\tnop",
        "\t.endm",
        "m\t.macro",
        "\tret",
        "\t.endm",
        "call\tm",
        "\t.text\t100h",
        "\tmov.b\t#300,R5")


@case("defines", options="-l -dDEBUG -dLEVEL=2 -dMASK=0F0h -dBITS=101b -dOCT=17q -dTEN=10d")
def defines():
    return lines(
        "; Constants from the command line.",
        "\t.text",
        "\t.ifdef\tDEBUG",
        "\tmov\t#DEBUG,R5",
        "\t.endif",
        "\tmov\t#LEVEL,R6",
        "\tmov.b\t#MASK,&0021h",
        "\t.word\tBITS, OCT, TEN, MASK|BITS",
        "\t.ifndef\tRELEASE",
        "\tnop",
        "\t.endif")


@case("define_refused", options="-l -dX=1 -dX=2")
def define_refused():
    return lines("\t.text", "\tmov\t#X,R5")


@case("crlf_program", crlf=True)
def crlf_program():
    return {
        "main.asm": lines(
            "; A program written with CR LF line ends: labels with colons,",
            "; comments, strings with commas, a macro, a conditional, an include.",
            "\t.include \"crlf.inc\"",
            "\t.text",
            "start:\tmov\t#STACK,SP\t; set the stack",
            "loop:\tinc\tR5",
            "\tcmp\t#10,R5",
            "\tjne\tloop",
            "\tpulse\tR6",
            "\t.if\tFAST",
            "\tmov\t#1,R7",
            "\t.else",
            "\tmov\t#2,R7",
            "\t.endif",
            "\tjmp\tstart",
            "",
            "msg:\t.string\t\"a,b\"\t; a comma in a string",
            "\t.string\t\"end\"   ",
            "\t.even",
            "\t.word\tloop, msg",
            "\t.bss\tbuf, 4",
            "* star comment",
            "last\tnop"),
        "crlf.inc": lines(
            "STACK\t.equ\t0A00h",
            "FAST\t.equ\t1",
            "pulse\t.macro\treg",
            "\tbis\t#1,:reg:",
            "\tbic\t#1,:reg:",
            "\t.endm"),
    }


@case("crlf_errors", crlf=True)
def crlf_errors():
    return lines(
        "; Messages of a CR LF source: the texts they quote carry no CR.",
        "\t.text",
        "\tmvo\tR5,R6",
        "bad-label\tnop",
        "\tmov\tvar,R5",
        "\tjmp\tnowhere",
        "var\t.word\t1")


@case("mixed_line_ends")
def mixed_line_ends():
    return {"main.asm": "\t.text\r\nlf\tnop\ncrlf\tnop\r\n\r\n\n"
                        "; a CR before the CR LF stays in the line\r\r\n"
                        "\tinc\tR5\r\r\n"
                        "\tmov\t#1,R5 ; comment \r\n"
                        "\t\r\n"
                        "cr\tdec\tR5\r\n"
                        "\tret\r"}


@case("mixed_line_ends_without_end")
def mixed_line_ends_without_end():
    return {"main.asm": "\t.text\r\nstart\tnop\r\n\tjmp\tstart"}


@case("block_seam", options="", crlf=True)
def block_seam():
    # The source is read 64 KB at a time: here a line begins at byte 65,530
    # and its CR is the first block's last byte, its LF the second block's
    # first. No listing, so that the case stays small on disk.
    head = lines("; Lines at the seam of the reader's 64 KB blocks.", "\t.text", "first\tnop")
    seam = 65530
    filler = []
    size = len(head.replace("\n", "\r\n"))
    while size + 64 <= seam:
        filler.append("; " + "-" * 60)  # 64 bytes with its CR LF
        size += 64
    rest = seam - size
    filler.append(";" + "=" * (rest - 3))
    return head + lines(filler,
                        "L\tnop",            # begins at 65,530, CR at 65,535
                        "\tmov\tvar,R5",     # warned: the line number counts on
                        "\tjmp\tfirst",
                        "var\t.word\tL")


@case("listing")
def listing():
    return lines(
        "; The listing's code column: forward references completed at the",
        "; end, three words, long lists, reservations.",
        "\t.text\t0F000h",
        "start\tjmp\tlater",
        "\tmov\t#later,R5",
        "\tmov\t&later,&start",
        "\tmov\t2(R5),4(R6)",
        "\t.word\t1",
        "\t.word\t1, 2",
        "\t.word\t1, 2, 3",
        "\t.word\tlater, start, later",
        "\t.byte\t1",
        "\t.byte\t1, 2, 3",
        "\t.byte\t1, 2, 3, 4",
        "\t.byte\t1, 2, 3, 4, 5",
        "\t.string\t\"ABCDEFG\"",
        "\t.even",
        "\t.bss\tbuf, 10",
        "\t.bss\tbuf2, 2",
        "u\t.usect\t\"udata\", 4",
        "\t.data",
        "\t.word\tlater",
        "\t.text",
        "later\tret",
        "\t" + "nop ; " + "a long comment " * 12,
        "\tjmp\tstart")


@case("blank_and_comments")
def blank_and_comments():
    return lines(
        "; Lines without code: blank, blanks only, comments, labels alone.",
        "* a star comment",
        ";",
        "",
        "   ",
        "\t",
        "\t; an indented comment",
        "\t.text",
        "alone",
        "colon:",
        "both:\t; a label and a comment",
        "\tnop\t\t; after code",
        "tab\t\tmov\t\tR5 , R6",
        "spaces   mov   R5,R6   ",
        "\tjmp\talone",
        "\tjmp\tcolon",
        "\tjmp\tboth")


@case("without_listing", options="")
def without_listing():
    return lines(
        "; Without -l only the object is written.",
        "\t.def\tmain",
        "\t.text",
        "main\tmov\t#data,R5",
        "\tcall\t#sub",
        "sub\tret",
        "\t.data",
        "data\t.word\tmain",
        "\t.bss\tb, 4")


@case("many_labels", options="")
def many_labels():
    # Names that share long prefixes, differ in letter case or only beyond
    # eight characters, begin with _ or $-free specials: the symbol table
    # is written in byte order of the names.
    rows = ["; Labels whose order in the object is the byte order of their names.", "\t.text"]
    names = []
    for i in range(300):
        names.append(f"common_prefix_{(i * 7919) % 300:03d}")
    for i in range(100):
        names.append(("L" if i % 2 else "l") + f"{(i * 37) % 100}")
    names += ["_under", "Zed", "zed", "a", "A", "aa", "a_", "a0", "prefix12", "prefix1",
              "prefix123", "prefix12345678", "prefix1234567"]
    for name in names:
        rows.append(f"{name}\tnop")
    rows.append("\tjmp\tcommon_prefix_000")
    return lines(rows)


def write_case(root, name, options, crlf, files):
    folder = os.path.join(root, name)
    os.makedirs(folder, exist_ok=True)
    if isinstance(files, str):
        files = {"main.asm": files}
    for relative, text in files.items():
        path = os.path.join(folder, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if crlf:
            text = text.replace("\n", "\r\n")
        with open(path, "wb") as out:
            out.write(text.encode("latin-1"))
    with open(os.path.join(folder, "options"), "w", encoding="ascii") as out:
        out.write(options + "\n")


def sources(root):
    """Every file under root but the expected outputs: relative name to bytes."""
    found = {}
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [name for name in subfolders if name != "expected"]
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as source:
                found[os.path.relpath(path, root)] = source.read()
    return found


def write_all(root):
    # The expected outputs live beside the sources: keep them, renew the rest.
    for name in os.listdir(root) if os.path.isdir(root) else []:
        folder = os.path.join(root, name)
        for entry in os.listdir(folder):
            if entry != "expected":
                path = os.path.join(folder, entry)
                shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    names = set()
    for name, options, crlf, function in CASES:
        assert name not in names, name
        names.add(name)
        write_case(root, name, options, crlf, function())
    # A case no longer made loses its folder.
    for name in os.listdir(root):
        if name not in names:
            shutil.rmtree(os.path.join(root, name))


def main(arguments):
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    if arguments[1:] == ["--check"]:
        # The sources in the tree are the ones this script makes.
        with tempfile.TemporaryDirectory() as made:
            write_all(made)
            wanted, present = sources(made), sources(root)
        stale = sorted(name for name in set(wanted) | set(present)
                       if wanted.get(name) != present.get(name))
        for name in stale:
            print(f"{name}: differs from what make_corpus.py makes")
        if stale:
            print("Run tests/assembler/golden/regenerate.sh and review the diff.")
        return 1 if stale else 0
    if arguments[1:]:
        print(__doc__, file=sys.stderr)
        return 2
    os.makedirs(root, exist_ok=True)
    write_all(root)
    print(f"{len(CASES)} cases in {root}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
