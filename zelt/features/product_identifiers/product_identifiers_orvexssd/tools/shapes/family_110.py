# Family 110: six NVMe rows of "ORVEX " literals; rows 1 to 3 write "_7mm"; row 3 also holds the
# family's code name alone and with " BOOTLOADER".
begin(110, protocol="NVME")

mk1, mk2, mk3 = (marketing(25, ORVEX) for _ in range(3))
A, B, C = OEM(13), OEM(14), OEM(15)


def lit():
    return brand(ORVEX, part("TLDDDLLDDDDLA"))


# row 1
row(exact(lit() for _ in range(8)), pf=mk1, oem=GENERIC, ff="_7mm")
# row 2: one literal, marketing string no. 2
row(exact(lit()), pf=mk2, oem=GENERIC, ff="_7mm")
# row 3: eight model codes and the code-name forms
row(exact(lit() for _ in range(8)), exact(brand(ORVEX, code()), brand(ORVEX, code() + " BOOTLOADER")),
    pf=mk3, oem=GENERIC, ff="_7mm")
# rows 4 to 6: customers A, B, C; no form factor
row(exact(lit() for _ in range(6)), pf=mk3, oem=A)
row(exact(lit() for _ in range(4)), pf=mk3, oem=B)
row(exact(lit()), pf=mk3, oem=C)
