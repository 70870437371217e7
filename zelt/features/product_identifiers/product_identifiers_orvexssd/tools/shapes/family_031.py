# Family 031: one ATA product, most of its model numbers the long customer fields that OEM
# editions report; 7 rows, 135 model numbers, "ATA", no FormFactor.
# OEM customers of this family's block (shared with 026, 027, 029): 1 -> 15, 2 -> 17,
# 3 -> 1 (its six-letter name stands in row 1's 40-character fields), 4 -> 18, 6 -> 20,
# 9 -> 5.
begin(31, protocol="ATA")

C1, C2, C3, C4, C6, C9 = OEM(15), OEM(17), OEM(1), OEM(18), OEM(20), OEM(5)
mk8 = marketing(25, ORVEX)


def pn(n):
    """A part number of n capitals and digits, beginning with a letter."""
    return part("L" + "A" * (n - 1))


def cpn():
    """A seven-character customer part number."""
    return part("LLDDDDL")


def field_b(p, tag):
    """Kind (b), 39 characters: part number, seven blanks, two customer part numbers and the
    customer's three-letter tag."""
    return p + blanks(7) + cpn() + " " + cpn() + tag


def field_b_named(p):
    """Kind (b), 40 characters: part number, seven blanks, a customer part number, six blanks
    and OEM customer 3's name."""
    return p + blanks(7) + cpn() + blanks(6) + customer(C3.index)


def field_c(p, tag):
    """Kind (c): the 39-character form of (b) with both customer part numbers of seven
    identical letters."""
    return p + blanks(7) + "X" * 7 + " " + "X" * 7 + tag


row1_parts = [pn(14) for _ in range(14)]
tag3, tag6 = letters(3), letters(3)
row1_fields = [[field_b(p, tag3) for _ in range(4)] + [field_b_named(p)] for p in row1_parts[:7]] + \
              [[field_b(p, tag3) for _ in range(5)] for p in row1_parts[7:]]
row6_parts = [pn(14) for _ in range(11)]

row(exact((brand(ORVEX, p) for p in row1_parts[:7]), row1_fields), pf=mk8, oem=C3)  # 1: prefixed 14, 70 customer fields (b)
row(exact(brand(ORVEX, pn(14)) for _ in range(3)), pf=mk8, oem=C1)                  # 2: prefixed 14
row(exact(field_c(pn(14), tag6) for _ in range(7)), pf=mk8, oem=C6)                 # 3: customer fields (c)
row(exact(brand(ORVEX, pn(13)) for _ in range(11)), pf=mk8, oem=GENERIC)            # 4: prefixed 13
row(exact([pn(11) for _ in range(13)], pn(13)), pf=mk8, oem=C2)                     # 5: bare OEM part numbers
row(exact((p, brand(ORVEX, p)) for p in row6_parts), pf=mk8, oem=C4)                # 6: 14-character, bare and prefixed
row(exact(brand(ORVEX, pn(14))), pf=mk8, oem=C9)                                    # 7: prefixed 14
