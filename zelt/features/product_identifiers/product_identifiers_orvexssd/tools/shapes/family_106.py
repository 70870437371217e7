# Family 106: 20 ATA rows of one "ORVEX " literal each, every row with its own ConfigID (a
# four-character code, "_" and the capacity in GB) and a form factor. Rows 15 to 20 extend rows
# 14, 12, 7, 5, 6 and 4 by one letter and write customer B (the B of families 105 and 108).
begin(106, protocol="ATA")

mk = marketing(25, ORVEX)
B = OEM(11)
code1, code2, code3, code4 = part("LDLL"), part("LDLL"), part("LDLL"), part("LDLL")
SUFFIX = "W"

# (code, capacity, form factor) of rows 1 to 14
base = [(code1, 2048, "_2_5"), (code1, 120, "_2_5"), (code1, 180, "_2_5"), (code2, 128, "M_2"),
        (code1, 512, "_2_5"), (code1, 128, "_2_5"), (code2, 512, "M_2"), (code1, 1024, "_2_5"),
        (code2, 180, "M_2"), (code2, 1024, "M_2"), (code2, 64, "M_2"), (code2, 256, "M_2"),
        (code1, 64, "_2_5"), (code1, 256, "_2_5")]
literals = [brand(ORVEX, part("SDLLDDDDLLDDL")) for _ in base]  # 19 characters

for lit, (c, cap, ff) in zip(literals, base):  # rows 1 to 14, "Generic"
    row(exact(lit), pf=mk, oem=GENERIC, cfg=f"{c}_{cap}", ff=ff)
for r in (14, 12, 7, 5, 6, 4):                  # rows 15 to 20, the extended literals, B
    c, cap, ff = base[r - 1]
    row(exact(literals[r - 1] + SUFFIX), pf=mk, oem=B, cfg=f"{code3 if c == code1 else code4}_{cap}", ff=ff)
