# Family 005: one ATA product line in ten base part numbers, plain and in four customers'
# variants. Every model test is paired with the one serial pattern: the serial decides between
# this family and family 080, which tests the plain and customer-2 model numbers again.
begin(5, protocol="ATA")

SERIAL = shared.PATTERNS["serial005"]
BASE = shared.BASE_PART_005
mk = marketing(25, ORVEX)

# Configuration identifier k goes with base part number k (five digits, all different).
CFG = {k: digits(5) for k in range(1, 11)}
assert len(set(CFG.values())) == 10

# Customer OEM constants: customers 1 to 4 of this family's table.
C1, C2, C3, C4 = OEM(9), OEM(10), OEM(11), OEM(12)
C1_LETTER = letters(1)
C1_WORDS = (word(3), word(4))   # the shorter model number first
C3_LETTERS = letters(2)
C3_CODE = part("AAAAAA")        # the six-character code of the second series-two form
C3_CAP_TAIL = word(3)           # after the four capacity digits: a seven-character capacity code
INTERFACE = "SATA"
C4_WORD = word(3)


def capacity(k):
    """The four capacity digits inside base part number k."""
    codes = [c for c in shared.CAPACITY_CODES if c in BASE[k][4:]]
    assert len(codes) == 1
    return codes[0]


def series_two(k):
    return BASE[k].startswith(shared.SERIES_TWO)


def customer1(k):
    # Base part number 2 drops the leading zero of its capacity digits in this form.
    base = BASE[k].replace(capacity(k), capacity(k).lstrip("0"), 1) if k == 2 else BASE[k]
    return [brand(ORVEX, f"{base}{C1_LETTER} {w}") for w in C1_WORDS]


def customer3(k):
    short = brand(ORVEX, BASE[k] + C3_LETTERS)
    if not series_two(k):
        return [short]
    return [short, f"{short} {C3_CODE} {capacity(k)}{C3_CAP_TAIL}"]


def customer4(k):
    first = brand(ORVEX, f"{BASE[k]} {INTERFACE} {int(capacity(k))}G")
    return [first, f"{first} {C4_WORD}"]


K = range(1, 11)
for k in K:  # rows 1-10: plain
    row(pattern(SHARED[f"f005_080_plain_{k:02d}"], SERIAL), pf=mk, oem=GENERIC, cfg=CFG[k], lsi=True)
for k in K:  # rows 11-20: customer 1 form, a three- and a four-letter word
    row(pattern(customer1(k), SERIAL), pf=mk, oem=C1, cfg=CFG[k], lsi=True)
for k in K:  # rows 21-30: customer 2 form, one letter
    row(pattern(SHARED[f"f005_080_suffix_{k:02d}"], SERIAL), pf=mk, oem=C2, cfg=CFG[k], lsi=True)
for k in K:  # rows 31-40: customer 3 form, two letters; series two also the 36-character form
    row(pattern(customer3(k), SERIAL), pf=mk, oem=C3, cfg=CFG[k], lsi=True)
for k in K:  # rows 41-50: customer 4 form, interface and capacity, then with a word
    row(pattern(customer4(k), SERIAL), pf=mk, oem=C4, cfg=CFG[k], lsi=True)

# The forms' lengths, as the table fixes them.
_lits = [t.literal for r in current().rows for t in r.tests]
assert len(_lits) == 75 and len(set(_lits)) == 75
assert all(len(t.literal) == 19 for r in current().rows[0:10] for t in r.tests)
assert {len(t.literal) for r in current().rows[10:20] for t in r.tests} == {23, 24, 25}
assert all(len(t.literal) == 20 for r in current().rows[20:30] for t in r.tests)
assert {len(t.literal) for r in current().rows[30:40] for t in r.tests} == {21, 36}
assert {len(t.literal) for r in current().rows[40:50] for t in r.tests} <= set(range(29, 35))
