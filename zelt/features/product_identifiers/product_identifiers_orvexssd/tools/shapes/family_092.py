# Family 092: ATA drives with LSI; rows 3 and 4 extend rows 1 and 2's model numbers by a blank
# and an 18-character description and carry the same ConfigIDs (X and Y).
begin(92, protocol="ATA")

mk = marketing(25, ORVEX)
A = OEM(2)
X = digits(5)
Y = digits(5)
assert X != Y


def model():
    return brand(ORVEX, part("LLDDDLLDDDLAD"))


R1 = model()
R2 = [model(), model()]
R3 = f"{R1} M.2 2280 512GB SED"                                  # form factor, capacity, encryption
R4 = [f"{R2[0]} 2.5 7MM 1920GB SED", f"{R2[1]} M.2 2242 256GB SED"]
assert all(len(d) - len(b) - 1 == 18 for d, b in [(R3, R1), (R4[0], R2[0]), (R4[1], R2[1])])

row(exact(R1), pf=mk, oem=GENERIC, cfg=X, lsi=True)   # 1
row(exact(R2), pf=mk, oem=GENERIC, cfg=Y, lsi=True)   # 2
row(exact(R3), pf=mk, oem=A, cfg=X, lsi=True)         # 3: row 1 described
row(exact(R4), pf=mk, oem=A, cfg=Y, lsi=True)         # 4: row 2 described
