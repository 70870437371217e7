# Family 064: one SATA product under three marketing names, ten rows, 158 entries of 11 to 40
# characters with blanks (some in runs). Row 1: the first marketing name, "Generic". Rows 2 to
# 9: the second, one drive line: row 5 its "Generic" row, rows 3, 4, 6, 7, 8 and 9 six OEM
# customers, row 2 writes no OEM. Row 10: the third marketing name, "Generic". Only the common
# five are written (row 2 without the OEM).
# A customer's entry is mostly a "Generic" entry of row 5 followed by blanks and the
# customer's own mark, so it begins with that shorter entry.
# OEM customers of this family: 1 -> 3, 2 -> 4, 3 -> 5, 4 -> 6, 5 -> 7, 6 -> 8.
begin(64, protocol="ATA")

mk1, mk2, mk3 = marketing(24, ORVEX), marketing(27, KORVANTA), marketing(21)


def entry(gap=1):
    """A drive designation: a word, `gap` blanks, a part number and a capacity (13 to 24
    characters)."""
    return word(4 + int(digits(1)) % 3) + blanks(gap) + part("DLLDDL") + " " + gb(int(part("DDD")) + 100)


generic = [entry(1 + k % 3) for k in range(47)]  # row 5; every third with a run of three blanks


def variants(n, start, mark_form):
    """n customer entries: row 5's entries from `start` on, blanks and the customer's mark
    (40 characters at most), and, after them, designations of the customer's own."""
    out = []
    for k in range(n):
        if k < n - 2:
            base = generic[(start + k) % len(generic)]
            out.append(base + blanks(1 + k % 4) + part(mark_form))
        else:
            out.append(entry(2) + " " + part(mark_form))
    return out


row(exact(entry(1 + k % 2) for k in range(14)), pf=mk1, oem=GENERIC)  # 1: first marketing name
row(exact(entry(6) for _ in range(5)), pf=mk2)                         # 2: no OEM; six-blank runs
row(exact(variants(42, 0, "LLDD")), pf=mk2, oem=OEM(3))                # 3
row(exact(variants(9, 5, "LDDL")), pf=mk2, oem=OEM(4))                 # 4
row(exact(generic), pf=mk2, oem=GENERIC)                               # 5: the line's Generic row
row(exact(variants(10, 14, "DLLD")), pf=mk2, oem=OEM(5))               # 6
row(exact(variants(9, 24, "LLLD")), pf=mk2, oem=OEM(6))                # 7
row(exact(variants(7, 33, "DDLL")), pf=mk2, oem=OEM(7))                # 8
row(exact(variants(7, 40, "LDLD")), pf=mk2, oem=OEM(8))                # 9
row(exact(entry(2) for _ in range(8)), pf=mk3, oem=GENERIC)            # 10: third marketing name
