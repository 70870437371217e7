# Family 103: 17 ATA rows, 138 exact literals and 67 prefixes of 14 characters. Rows 1 and 2
# (prefixes only) come first and take over most of the models that rows 3 and 11 name; that
# overlap is data, kept as the table has it.
begin(103, protocol="ATA")

mk1, mk2, mk3, mk4 = (marketing(25, ORVEX) for _ in range(4))
A, B, C, D, E, F = OEM(3), OEM(4), OEM(6), OEM(7), OEM(8), OEM(9)
CODE = code()  # "VOUTROTHBR"


def model_code():
    """A 14-character model code, the form of every prefix."""
    return part("VLDDALLDDDLLDA")


def short_code():
    """A 13-character model code (the vendor-word codes of rows 6 and 14, the marked codes)."""
    return part("VLDDALLDDDLLD")


def vendor(c):
    return brand(ORVEX, c)


def long_literal(head):
    """A model code, seven blanks and an 18-character second code: 39 characters."""
    return head + blanks(7) + part("LLDDDDLLLDDDDLLDDL")


def customer_number(n=13):
    return part("DDLLDDDDLLDDD")[:n]


# Row 1's prefixes: 15 that row 3 repeats and one of its own. Row 2's: 16 that row 11 repeats
# and one of its own.
shared_1_3 = [model_code() for _ in range(15)]
own_1 = model_code()
shared_2_11 = [model_code() for _ in range(16)]
own_2 = model_code()
# The prefixes of rows 3 and 11 that the head rows lack.
own_3 = [model_code(), model_code()]
own_11 = model_code()

# Row 3: 11 model codes equal a row-1 prefix (own_1 and ten of the shared ones); two of the
# other four equal row 3's own prefixes.
row3_codes = ([own_1] + shared_1_3[0:5] + [own_3[0]] + shared_1_3[5:10] + [model_code()]
              + [own_3[1], model_code()])
row3_prefixes = shared_1_3[0:5] + [own_3[0]] + shared_1_3[5:12] + [own_3[1]] + shared_1_3[12:15]
# Five long literals begin with a row-1 prefix; the sixth with row 3's own (earlier) prefix.
row3_long = ([long_literal(p) for p in (shared_1_3[10], own_1, shared_1_3[2], shared_1_3[13], shared_1_3[7])]
             + [long_literal(own_3[1])])

# Row 11: 15 model codes equal a row-2 prefix (own_2 and 14 shared); of the three others one
# equals row 11's own prefix. The last model code (after the prefixes) is one of the 15.
row11_codes = ([own_2] + shared_2_11[0:6] + [own_11] + shared_2_11[6:13] + [model_code(), model_code()])
row11_prefixes = shared_2_11[0:8] + [own_11] + shared_2_11[8:16]
row11_long = ([long_literal(p) for p in (shared_2_11[3], own_2, shared_2_11[14], shared_2_11[9])]
              + [long_literal(own_11)])
row11_last_code = shared_2_11[15]

row13_code = model_code()
STAGES_10 = [f"{CODE} {mid}{end}" for end in ("FPGA", "VEP") for mid in ("", "BOOTLOADER ", "ROM ")]

# row 1: prefixes only
row(prefix(shared_1_3[0:8], own_1, shared_1_3[8:15]), pf=mk1, oem=A, ff="_2_5in")
# row 2: prefixes only
row(prefix(shared_2_11[0:9], own_2, shared_2_11[9:16]), pf=mk2, oem=A, ff="_2_5in")
# row 3: vendor-word code, model codes, prefixes, vendor-word codes, long literals
row(exact(vendor(model_code())), exact(row3_codes), prefix(row3_prefixes),
    exact(vendor(model_code()) for _ in range(4)), exact(row3_long), pf=mk3, oem=A, ff="_2_5in")
# row 4: model codes
row(exact(model_code() for _ in range(4)), pf=mk3, oem=B, ff="_2_5in")
# row 5: a long literal of sixteen blanks and nine digits
row(exact(model_code() + blanks(16) + digits(9)), pf=mk3, oem=C)
# row 6: vendor-word codes of 13-character codes
row(exact(vendor(short_code()) for _ in range(6)), pf=mk3, oem=GENERIC)
# row 7: customer model numbers
row(exact(customer_number() for _ in range(7)), pf=mk3, oem=D, ff="_2_5in")
# row 8: model codes
row(exact(model_code() for _ in range(6)), pf=mk3, oem=E)
# row 9: vendor-word codes
row(exact(vendor(model_code()) for _ in range(5)), pf=mk3, oem=F, ff="_2_5in")
# row 10: stage names ending in FPGA or VEP; no OEM
row(exact(vendor(s) for s in STAGES_10), pf=mk4)
# row 11: vendor-word code, model codes, prefixes, vendor-word codes, long literals, a model code
row(exact(vendor(model_code())), exact(row11_codes), prefix(row11_prefixes),
    exact(vendor(model_code()) for _ in range(5)), exact(row11_long), exact(row11_last_code),
    pf=mk4, oem=A, ff="_2_5in")
# row 12: model codes, the only "M_2_2080" row
row(exact(model_code() for _ in range(9)), pf=mk4, oem=B, ff="M_2_2080")
# row 13: a model code, then the same code after the vendor word
row(exact(row13_code, vendor(row13_code)), pf=mk4, oem=C)
# row 14: vendor-word codes, stage names, vendor-word codes, marked codes
row(exact(vendor(short_code()) for _ in range(7)),
    exact(vendor(CODE), vendor(f"{CODE} ROM"), vendor(f"{CODE} BOOTLOADER"), vendor(f"{CODE} ZOVI")),
    exact(vendor(short_code()) for _ in range(5)),
    exact(vendor("SHORT1_" + short_code()), vendor("SHORT2_" + short_code())),
    pf=mk4, oem=GENERIC, ff="_2_5in")
# row 15: customer model numbers (the last of 12 characters)
row(exact([customer_number() for _ in range(5)], customer_number(12)), pf=mk4, oem=D)
# row 16: model codes
row(exact(model_code() for _ in range(6)), pf=mk4, oem=E)
# row 17: vendor-word codes
row(exact(vendor(model_code()) for _ in range(7)), pf=mk4, oem=F, ff="_2_5in")
