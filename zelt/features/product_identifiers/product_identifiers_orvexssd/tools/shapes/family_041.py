# Family 041: one product whose protocol word is "SCSI"; two rows, each of model tests and
# serial prefix tests. The asterisks of the serial prefixes are ordinary characters.
# OEM customers of this family's block (shared with 043, 045, 046): 1 -> 15.
begin(41, protocol="SCSI")

C1 = OEM(15)
mk1 = marketing(15, ORVEX)

row2_letter = letters(1)
row1_serials = [part("DA*****") for _ in range(24)] + [part("L*L****") for _ in range(2)] + [part("LLL****")]
row2_models = [part("LLDDDDLLDDDDLLDD") for _ in range(7)] + [part("LLDDDD.DDLLLDDDD") for _ in range(3)]
assert len(set(row1_serials)) == 27 and len(set(row2_models)) == 10

row(exact(brand(ORVEX, code() + " " + word(5)), brand(ORVEX, code() + " " + word(4) + " " + word(6))),
    serial_prefix(row1_serials),
    pf=mk1)                                                                  # 1: two models, then 27 serial prefixes; no OEM
row(serial_prefix("****" + row2_letter + d for d in "27350"),
    exact(row2_models),
    pf=mk1, oem=C1)                                                          # 2: five serial prefixes, then ten OEM part numbers
