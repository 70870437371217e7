# Family 041: one product whose protocol word is "SCSI"; two rows, each of model tests and
# serial prefix tests. The asterisks of the serial prefixes are ordinary characters.
# OEM customers of this family's block (shared with 043, 045, 046): 1 -> 15.
begin(41, protocol="SCSI")

C1 = OEM(15)
mk1 = marketing(15, ORVEX)


def distinct(form, n):
    """n different literals drawn in one form."""
    out = []
    while len(out) < n:
        s = part(form)
        if s not in out:
            out.append(s)
    return out


row2_letter = letters(1)

row(exact(brand(ORVEX, code() + " " + word(5)), brand(ORVEX, code() + " " + word(4) + " " + word(6))),
    serial_prefix(distinct("DA*****", 24), distinct("L*L****", 2), distinct("LLL****", 1)),
    pf=mk1)                                                                  # 1: two models, then 27 serial prefixes; no OEM
row(serial_prefix("****" + row2_letter + d for d in "27350"),
    exact(distinct("LLDDDDLLDDDDLLDD", 7), distinct("LLDDDD.DDLLLDDDD", 3)),
    pf=mk1, oem=C1)                                                          # 2: five serial prefixes, then ten OEM part numbers
