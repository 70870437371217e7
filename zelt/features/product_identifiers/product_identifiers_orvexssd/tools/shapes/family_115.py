# Family 115: ten NVMe rows, no form factor. Row 1 is a four-character firmware prefix, tried
# before every model row and writing no OEM: any drive whose firmware begins with it becomes
# this family's, so it follows no common firmware scheme. Rows 2 to 10 are model literals,
# customers A to H and "Generic" in row 6.
begin(115, protocol="NVME")

mk = marketing(25, ORVEX)
A, B, C, D, E, F, G, H = (OEM(k) for k in (1, 2, 3, 4, 5, 6, 7, 8))
FIRMWARE = "QZ7X"


def mcode():
    return part("KLDDDLLDDLDDLA")


def orvex(n):
    return [brand(ORVEX, mcode()) for _ in range(n)]


# row 1: the firmware prefix; no OEM
row(firmware_prefix(FIRMWARE), pf=mk)
# rows 2 to 4
row(exact(orvex(8)), pf=mk, oem=A)
row(exact(orvex(10)), pf=mk, oem=B)
row(exact(orvex(1)), pf=mk, oem=C)
# row 5: one plain literal and two of 40 characters (code, eleven blanks, nine digits)
row(exact(orvex(1), (brand(ORVEX, mcode()) + blanks(11) + digits(9) for _ in range(2))), pf=mk, oem=D)
# row 6: 36 plain literals, one code also without the brand word, the code name alone and with
# " BOOTLOADER"
row6_code = mcode()
row(exact(orvex(36), brand(ORVEX, row6_code), row6_code, brand(ORVEX, code()), brand(ORVEX, code() + " BOOTLOADER")),
    pf=mk, oem=GENERIC)
# row 7: eight branded literals and six bare codes
row(exact(orvex(8), (mcode() for _ in range(6))), pf=mk, oem=E)
# row 8: seven plain literals and twelve with a form-factor or interface pair and a capacity
pairs = ("SFF NVME", "AIC HHHL", "HHHL NVME")
caps = (800, 1600, 3200, 6400)
row(exact(orvex(7), (brand(ORVEX, f"{mcode()} {pair} {gb(cap)}") for pair in pairs for cap in caps)), pf=mk, oem=F)
# rows 9 and 10
row(exact(orvex(8)), pf=mk, oem=G)
row(exact(orvex(10)), pf=mk, oem=H)
