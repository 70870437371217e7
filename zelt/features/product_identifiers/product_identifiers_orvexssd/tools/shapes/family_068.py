# Family 068: one NVMe product, "NVME", 21 rows in five runs under five marketing names
# (rows 1-4, 5, 6-7, 8-13, 14-21), each with one "Generic" row (rows 1, 5, 7, 10 and 17); row
# 17 holds 101 model strings. Rows 6 and 13 also test a 16-character OEM part number as a
# prefix (ASCII case ignored): row 6 exact then prefix, row 13 exact, prefix, exact; both rows
# belong to one customer. Row 18 holds the OEM part number that family 046 row 6 also lists.
# FormFactor: "E1" in the first run, "x4_AIC" in row 5, "x8" in rows 11 and 13, "U_2_15mm" in
# rows 8, 14, 16 and 20, "E1_L_9_5mm" in row 21; none elsewhere.
# Model strings are 13 to 40 characters with blanks; a customer's string is mostly a Generic
# string with the customer's mark after a blank (so it begins with that shorter string), and
# rows 19 and 20 each hold one with a run of six blanks. No string begins with a prefix.
# OEM customers of this family: 1 -> 3, 2 -> 4, 3 -> 6, 4 -> 9 (rows 6 and 13), 5 -> 7,
# 6 -> 8, 7 -> 10, 8 -> 5 (row 18, the customer of 046 row 6).
begin(68, protocol="NVME")

C1, C2, C3, C4, C5, C6, C7, C8 = OEM(3), OEM(4), OEM(6), OEM(9), OEM(7), OEM(8), OEM(10), OEM(5)
mk = [None] + [marketing(n) for n in (22, 18, 26)] + [marketing(24, KORVANTA), marketing(27, ORVEX)]

PREFIX_6 = part("LLDDDDDDDDLLLLLL")   # row 6's OEM part number
PREFIX_13 = part("LLDDDDDDDDLLLLLL")  # row 13's
assert not PREFIX_6.startswith(PREFIX_13) and not PREFIX_13.startswith(PREFIX_6)


def designation():
    """A Generic model string: a part number, a word and a capacity (16 to 22 characters)."""
    return part("LDDDL") + " " + word(4 + int(digits(1)) % 4) + " " + tb(int(digits(1)) % 8 + 1)


def marked(strings, mark_form="LLD"):
    """A customer's strings: each given string, a blank and the customer's mark."""
    return [s + " " + part(mark_form) for s in strings]


def oem_part_number():
    return part("LLDDDDDDLLLLL")  # 13 characters, no prefix's form


run1 = [designation() for _ in range(4)]
run3 = [designation() for _ in range(5)]
run4 = [designation() for _ in range(6)]
row17 = [designation() for _ in range(90)]
row17 += marked(row17[:11], "DL")  # the same row's longer strings (101 in all)

row(exact(run1), pf=mk[1], oem=GENERIC, ff="E1")                                    # 1: run 1's Generic row
row(exact(marked(run1[:3])), pf=mk[1], oem=C1, ff="E1")                             # 2
row(exact(marked(run1[1:3])), pf=mk[1], oem=C2, ff="E1")                            # 3
row(exact(marked(run1[:1]), marked(run1[2:4])), pf=mk[1], oem=C3, ff="E1")          # 4
row(exact(designation(), designation()), pf=mk[2], oem=GENERIC, ff="x4_AIC")        # 5: run 2, its only row
row(exact(oem_part_number()), prefix(PREFIX_6), pf=mk[3], oem=C4)                   # 6: exact, then the prefix
row(exact(run3), pf=mk[3], oem=GENERIC)                                             # 7: run 3's Generic row
row(exact(marked(run4[:3])), pf=mk[4], oem=C5, ff="U_2_15mm")                       # 8
row(exact(marked(run4[3:5])), pf=mk[4], oem=C6)                                     # 9
row(exact(run4), pf=mk[4], oem=GENERIC)                                             # 10: run 4's Generic row
row(exact(marked(run4[4:6])), pf=mk[4], oem=C7, ff="x8")                            # 11
row(exact(marked(run4[:4], "DLL")), pf=mk[4], oem=C1)                               # 12
row(exact(oem_part_number()), prefix(PREFIX_13), exact(oem_part_number()), pf=mk[4], oem=C4, ff="x8")  # 13: exact, prefix, exact
row(exact(marked(row17[:3])), pf=mk[5], oem=C2, ff="U_2_15mm")                      # 14
row(exact(marked(row17[3:5])), pf=mk[5], oem=C3)                                    # 15
row(exact(marked(row17[5:9])), pf=mk[5], oem=C5, ff="U_2_15mm")                     # 16
row(exact(row17), pf=mk[5], oem=GENERIC)                                            # 17: run 5's Generic row, 101 strings
row(exact(oem_part_number(), SHARED["f046_068"], oem_part_number()), pf=mk[5], oem=C8)  # 18: 046 row 6's part number among its own
row(exact(marked(row17[9:10]), row17[10] + blanks(6) + part("LLDD")), pf=mk[5], oem=C6)  # 19: a run of six blanks
row(exact(marked(row17[11:14]), row17[14] + blanks(6) + part("DDLL")), pf=mk[5], oem=C7, ff="U_2_15mm")  # 20: a run of six blanks
row(exact(marked(row17[15:17])), pf=mk[5], oem=C1, ff="E1_L_9_5mm")                 # 21
