# Family 046: one NVMe product line under three marketing names; 10 rows, 255 model
# numbers, "NVME"; rows 3, 4, 6, 7 and 9 write the FormFactor, last. Row 6 holds a model
# number of family 068, row 9 one of family 098.
# OEM customers of this family's block (shared with 041, 043, 045): 1 -> 15, 2 -> 5 (the
# customer of family 068's row with the same model number), 6 -> 18 (its name begins row 7's
# texts), 7 -> 19, 8 -> 20, 9 -> 21.
begin(46, protocol="NVME")

C1, C2, C6, C7, C8, C9 = OEM(15), OEM(5), OEM(18), OEM(19), OEM(20), OEM(21)
mk4, mk5, mk6 = marketing(25, ORVEX), marketing(25, ORVEX), marketing(25, ORVEX)


def pn(k):
    """A part number of 13 to 18 capitals and digits (the length cycles with k)."""
    return part("LLDDLDD" + "A" * (6 + k % 6))


def both(n):
    """n part numbers, each after the former parent's name and after the maker's."""
    return [(brand(ORVEX, p), brand(KORVANTA, p)) for p in (pn(k) for k in range(n))]


def orvex(n):
    """n part numbers after the former parent's name only."""
    return [brand(ORVEX, pn(k)) for k in range(n)]


def words(n):
    """Invented words and single blanks, n characters in all."""
    out = []
    while n > 0:
        w = n if n <= 8 else min(n - 4, 3 + int(digits(1)) % 5)  # leave room for a last word of three or more
        out.append(word(w))
        n -= w + 1
    return " ".join(out)


# Row 2: the code name and one to three words; row 5 also holds them without their last word.
row2 = [brand(ORVEX, code() + " " + word(6)),
        brand(ORVEX, code() + " " + word(4) + " " + tb(3.84)),
        brand(ORVEX, code() + " " + word(5) + " " + word(3) + " " + gb(7680))]

# Row 7: descriptive texts of 28 to 38 characters: OEM customer 6's name, words, the capacity.
capacities = [tb(x) for x in ("1.92", "3.84", "7.68", "15.36")]
row7 = []
for k in range(38):
    length, cap = 28 + k % 11, capacities[k % 4]
    head = customer(C6.index)
    row7.append(head + " " + words(length - len(head) - len(cap) - 2) + " " + cap)

# Row 9: the maker's-name form of its third part number is family 098's.
row9_shared = SHARED["f046_098"]
row9 = both(2) + [(brand(ORVEX, row9_shared.split(" ", 1)[1]), row9_shared)] + both(5) + [orvex(6)]

row(exact(both(8)), pf=mk4, oem=GENERIC)                                                         # 1: both names
row(exact(row2), pf=mk5)                                                                         # 2: code name and words; no OEM
row(exact(both(15), orvex(7)), pf=mk5, oem=C7, ff="U_2_15mm")                                    # 3
row(exact(both(6), orvex(8)), pf=mk5, oem=C8, ff="E1_S_15mm")                                    # 4
row(exact(both(30), orvex(18), (without_last_word(t) for t in row2)), pf=mk5, oem=GENERIC)       # 5: and row 2's texts shortened
row(exact(part("LL" + "D" * (6 + k % 2) + "LLLLL") for k in range(7)), exact(SHARED["f046_068"]),
    exact(part("LL" + "D" * (6 + k % 2) + "LLLLL") for k in range(7)), pf=mk5, oem=C2, ff="U_2_15mm")  # 6: OEM part numbers
row(exact(row7), pf=mk5, oem=C6, ff="U_2_15mm")                                                  # 7: customer 6's texts
row(exact(both(5), orvex(9)), pf=mk5, oem=C1)                                                    # 8
row(exact(row9), pf=mk5, oem=C9, ff="E1L_18mm")                                                  # 9
row(exact(both(2)), pf=mk6, oem=GENERIC)                                                         # 10: both names
