# Family 012: one ATA product line under the former parent's name: ten 13-character part
# numbers (row 5), the customers' 14-character forms of them (a letter per row), and a
# controller designation with eight hex digits in braces. "LSI" in every row.
begin(12, protocol="ATA")

mk = marketing(20, ORVEX)
# OEM customers of this family's table, shared with families 009, 016 and 018.
C1, C2, C3, C4, C5 = OEM(9), OEM(10), OEM(11), OEM(12), OEM(13)

PARTS = [part("LLLLLDLLDDDLD") for _ in range(10)]   # row 5's ten part numbers
LETTER_123, LETTER_4, LETTER_6, LETTER_7, LETTER_8 = "R", "M", "K", "V", "H"
CFG8, CFG9 = digits(5), digits(5)
assert CFG8 != CFG9


def orvex(parts, letter=""):
    return [brand(ORVEX, p + letter) for p in parts]


# rows 1-3 share one letter: row 2 lists part numbers 1-2, row 3 3-4, row 1 the other six
row(exact(orvex(PARTS[4:], LETTER_123)), pf=mk, oem=C2, lsi=True)                # row 1
row(exact(orvex(PARTS[0:2], LETTER_123)), pf=mk, oem=C2, cfg=CFG8, lsi=True)     # row 2
row(exact(orvex(PARTS[2:4], LETTER_123)), pf=mk, oem=C2, cfg=CFG9, lsi=True)     # row 3
row(exact(orvex(PARTS, LETTER_4)), pf=mk, oem=C4, lsi=True)                      # row 4
# row 5: the ten plain part numbers and the controller designation (nine letters, eight hex
# digits in braces, upper case)
DESIGNATION = word(9) + "{" + part("HHHHHHHH") + "}"
assert len(DESIGNATION) == 19
row(exact(orvex(PARTS), DESIGNATION), pf=mk, oem=GENERIC, lsi=True)
row(exact(orvex(PARTS, LETTER_6)), pf=mk, oem=C1, lsi=True)                      # row 6
row(exact(orvex(PARTS, LETTER_7)), pf=mk, oem=C3, lsi=True)                      # row 7
row(exact(orvex(PARTS[5:6], LETTER_8)), pf=mk, oem=C5, lsi=True)                 # row 8

_lits = [t.literal for r in current().rows for t in r.tests]
assert len(_lits) == 52 and len(set(_lits)) == 52
