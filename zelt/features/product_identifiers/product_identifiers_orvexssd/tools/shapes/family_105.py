# Family 105: four NVMe rows. Row 1's 31 literals ("Generic"); rows 2 to 4 are row 1's
# 8-character code, a blank and customer A, B or C upper-cased (the same three customers as
# families 106 and 108).
begin(105, protocol="NVME")

mk = marketing(28, KORVANTA)
CUSTOMER_A, CUSTOMER_B, CUSTOMER_C = 10, 11, 12
codes = [part("LDDLLDDDLLDA") for _ in range(10)]           # 12-character model codes
further = [part("LDDLLDDDLLDA") for _ in range(3)]
series = title(word(5)).upper()
short = [part("LDDLLD"), part("LDDLLDDL"), part("LDDLLDDLLD"), part("LDDLLDD"), part("LDDLLDDLL")]
stem = short[1]  # the 8-character code that rows 2 to 4 extend

# row 1: ten codes, the same after "KORVANTA ", three more after it, three series names with a
# capacity, five short codes
row(exact(codes), exact(brand(KORVANTA, c) for c in codes), exact(brand(KORVANTA, c) for c in further),
    exact(brand(KORVANTA, f"{series} {gb(n)}") for n in (480, 960, 1920)), exact(short),
    pf=mk, oem=GENERIC)
# rows 2 to 4: the 8-character code and a customer's name
row(exact(f"{stem} {customer(CUSTOMER_A)}"), pf=mk, oem=OEM(CUSTOMER_A))
row(exact(f"{stem} {customer(CUSTOMER_B)}"), pf=mk, oem=OEM(CUSTOMER_B))
row(exact(f"{stem} {customer(CUSTOMER_C)}"), pf=mk, oem=OEM(CUSTOMER_C))
