# Family 062: one SATA drive line of 14 drives, three rows of 14 model numbers: the "Generic"
# row, then one row per OEM customer with its variants of the same 14 drives; every row writes
# LSI after the OEM.
# Model numbers are all of one length, so none begins another.
# OEM customers of this family (among 059's six): 1 -> 3, 2 -> 7.
begin(62, protocol="ATA")

mk1 = marketing(26, ORVEX)
DRIVES = [part("LLDDDDLLLD") for _ in range(14)]
VARIANTS = [(GENERIC, "0"), (OEM(3), "K"), (OEM(7), "Q")]  # each variant's mark

for oem, code_ in VARIANTS:
    row(exact(f"{d} {code_}" for d in DRIVES), pf=mk1, oem=oem, lsi=True)  # the 14 drives in this variant
