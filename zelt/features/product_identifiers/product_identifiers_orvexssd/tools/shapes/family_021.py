# Family 021: three NVMe rows; the last writes "M_2_110mm".
begin(21, protocol="NVME")

MK5, MK6 = marketing(25, ORVEX), marketing(25, ORVEX)
C3 = OEM(10)


def form_a():
    return brand(ORVEX, part("LDLLDDDLLDLLD"))


row(exact(form_a() for _ in range(5)), pf=MK5, oem=GENERIC)                         # row 1
# row 2: seventeen of form A, six with one four-character suffix, the code name alone and with
# one further word
SUFFIX = part("LLLD")
CODE_FORM = brand(ORVEX, code())                                                     # 18 characters
row(exact([form_a() for _ in range(17)], [form_a() + SUFFIX for _ in range(6)],
          CODE_FORM, f"{CODE_FORM} {word(29 - len(CODE_FORM) - 1)}"), pf=MK6, oem=GENERIC)
row(exact(form_a() + letters(1)), pf=MK6, oem=C3, ff="M_2_110mm")                  # row 3: form A1

_lits = [t.literal for r in current().rows for t in r.tests]
assert len(_lits) == 31 and len(set(_lits)) == 31
assert [len(t.literal) for t in current().rows[1].tests[23:]] == [18, 29]
