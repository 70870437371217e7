# Family 020: six NVMe rows in three marketing names, each a generic row and a customer row.
begin(20, protocol="NVME")

MK2, MK3, MK4 = marketing(25, ORVEX), marketing(25, ORVEX), marketing(25, ORVEX)
C2 = OEM(9)


def form_a():
    return brand(ORVEX, part("LLDDLLLDDDLLD"))


LETTER = letters(1)  # customer 2's letter (form A1)

# row 1: seven of form A; the code name alone, spelled out with a blank, and each with a word
R1 = [form_a() for _ in range(7)]
SPELLED = code_split(20, 97)  # the code name with a blank after its first part
row(exact(R1, brand(ORVEX, code()), brand(ORVEX, SPELLED),
          brand(ORVEX, f"{code()} {word(8)}"), brand(ORVEX, f"{SPELLED} {word(14)}")), pf=MK2, oem=GENERIC)
row(exact(p + LETTER for p in R1[:4]), pf=MK2, oem=C2)                              # row 2: form A1
# row 3: three of form A, three of form A1, then form A and form A1 with "_" and two letters
R3 = [form_a() for _ in range(3)]
TAIL = "_" + letters(2)
row(exact(R3, [form_a() + letters(1) for _ in range(3)], form_a() + TAIL, form_a() + letters(1) + TAIL),
    pf=MK3, oem=GENERIC)
row(exact(p + LETTER for p in R3), pf=MK3, oem=C2)                                  # row 4: form A1
R5 = [form_a() for _ in range(3)]
row(exact(R5), pf=MK4, oem=GENERIC)                                                 # row 5: form A
row(exact(p + LETTER for p in R5), pf=MK4, oem=C2)                                  # row 6: form A1

_lits = [t.literal for r in current().rows for t in r.tests]
assert len(_lits) == 32 and len(set(_lits)) == 32
assert all(18 <= len(t.literal) <= 36 for t in current().rows[0].tests)
assert {len(t.literal) for t in current().rows[2].tests[6:]} == {22, 23}
