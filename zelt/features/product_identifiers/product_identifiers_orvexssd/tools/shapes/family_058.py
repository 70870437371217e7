# Family 058: one SATA drive line, four rows of three model numbers: the "Generic" row, then
# one row per OEM customer with that customer's variants of the same three drives. Only the
# common five are written.
# Model numbers are all of one length, so none begins another.
# OEM customers of this family (among 059's six): 1 -> 3, 2 -> 4, 3 -> 6.
begin(58, protocol="ATA")

mk1 = marketing(23, KORVANTA)
DRIVES = [part("LLDDDLLDD") for _ in range(3)]
VARIANTS = [(GENERIC, "G0"), (OEM(3), "C1"), (OEM(4), "C2"), (OEM(6), "C3")]  # each variant's code

for oem, code_ in VARIANTS:
    row(exact(f"{d}-{code_}" for d in DRIVES), pf=mk1, oem=oem)  # the three drives in this variant
