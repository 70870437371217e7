# Family 026: one ATA product line under three series names, each under the former parent's
# brand, the maker's or both; 14 rows, 218 model numbers, "ATA".
# OEM customers of this family's block (shared with 027, 029, 031): 1 -> 15, 2 -> 17,
# 3 -> 1, 4 -> 18.
begin(26, protocol="ATA")

C1, C2, C3, C4 = OEM(15), OEM(17), OEM(1), OEM(18)

# Marketing names: 1 and 3 name one series under the two brands, so do 5 and 4.
series_a, series_b = marketing(19), marketing(19)
mk1 = "Orvex " + series_a                # 25 characters
mk2 = marketing(28, KORVANTA)
mk3 = "Korvanta " + series_a             # 28 characters
mk4 = "Korvanta " + series_b
mk5 = "Orvex " + series_b


def pn(n):
    """A part number of n capitals and digits, beginning with a letter."""
    return part("L" + "A" * (n - 1))


def field_a():
    """A customer field of kind (a): a 14-character part number, seven blanks and an
    18-character designation (39 characters)."""
    return pn(14) + blanks(7) + part("A" * 18)


def both(parts):
    """Each part number once after the former parent's name and once after the maker's."""
    return [(brand(ORVEX, p), brand(KORVANTA, p)) for p in parts]


pair_1_8 = [pn(13) for _ in range(4)]
pair_2_11 = [pn(14) for _ in range(4)]
pair_14_13 = [pn(13) for _ in range(4)]

# Row 3: 61 designations under both firm words, then one bare five-letter word.
row3_plain = [pn(13) for _ in range(38)]
row3_suffixed = [p + letters(4) for p in row3_plain[:16]]          # 17 characters
abbreviation = "".join(ch for ch in code_name() if ch.isupper())   # code name 1's initials
row3_engineering = [
    code(),
    code() + " " + part("L.D"),            # with a revision mark
    code() + " " + part("L.D"),
    abbreviation,
    abbreviation + " " + word(6),
    abbreviation + " " + gb(960),
    abbreviation + " " + word(5) + " " + tb(2),
]

row(exact(brand(ORVEX, p) for p in pair_1_8), pf=mk1, oem=GENERIC)                   # 1: 13-character, former parent's name
row(exact(brand(ORVEX, p) for p in pair_2_11), pf=mk1, oem=C1, ff="_2_5in")          # 2: 14-character, former parent's name
row(exact(both(row3_plain + row3_suffixed + row3_engineering), word(5)), pf=mk2, oem=GENERIC)  # 3: 61 designations twice, one bare word
row(exact([pn(14) for _ in range(6)], [pn(13) for _ in range(8)]), pf=mk2, oem=C2, ff="M2")  # 4: bare part numbers, OEM part numbers
row(exact([pn(14) for _ in range(10)], [field_a() for _ in range(7)]), pf=mk2, oem=C3)  # 5: bare part numbers, customer fields (a)
row(exact(both(pn(14) for _ in range(8))), pf=mk2, oem=C1, ff="M2")                  # 6: 14-character under both names
row(exact(pn(14) for _ in range(8)), pf=mk2, oem=C4, ff="M_2")                       # 7: bare 14-character
row(exact(brand(KORVANTA, p) for p in pair_1_8), pf=mk3, oem=GENERIC)                # 8: row 1's under the maker's name
row(exact([pn(14) for _ in range(4)], [pn(13) for _ in range(4)]), pf=mk3, oem=C2)   # 9: bare part numbers, OEM part numbers
row(exact(field_a() for _ in range(4)), pf=mk3, oem=C3)                              # 10: customer fields (a)
row(exact(brand(KORVANTA, p) for p in pair_2_11), pf=mk3, oem=C1, ff="_2_5in")       # 11: row 2's under the maker's name
row(exact(pn(14) for _ in range(4)), pf=mk3, oem=C4, ff="_2_5in")                    # 12: bare 14-character
row(exact(brand(KORVANTA, p) for p in pair_14_13), pf=mk4, oem=GENERIC)              # 13: row 14's under the maker's name
row(exact(brand(ORVEX, p) for p in pair_14_13), pf=mk5, oem=GENERIC)                 # 14: 13-character, former parent's name
