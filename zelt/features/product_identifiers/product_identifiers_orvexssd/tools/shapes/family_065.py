# Family 065: one SATA drive line, five rows (5, 9, 30, 14 and 4 entries of 11 to 40
# characters with blanks): the "Generic" row, then four OEM customers' rows. Only the common
# five are written.
# Many customer entries are a "Generic" entry followed by blanks and the customer's mark.
# OEM customers of this family (four of 064's six): 1 -> 3, 2 -> 4, 3 -> 5, 4 -> 6.
begin(65, protocol="ATA")

mk1 = marketing(26, ORVEX)


def entry(gap):
    """A designation: a part number, `gap` blanks, a form word and a capacity."""
    return part("LLDDLLD") + blanks(gap) + word(3) + " " + tb(int(digits(1)) % 7 + 1)


generic = [entry(1 + k % 2) for k in range(5)]


def customer_entries(n, mark_form):
    """n entries: each "Generic" entry in turn with blanks and a mark, and, beyond five, the
    customer's own designations."""
    return [generic[k] + blanks(2 + k % 3) + part(mark_form) if k < 5 else entry(1 + k % 3) for k in range(n)]


row(exact(generic), pf=mk1, oem=GENERIC)                        # 1: the Generic row
row(exact(customer_entries(9, "LLD")), pf=mk1, oem=OEM(3))      # 2
row(exact(customer_entries(30, "LDL")), pf=mk1, oem=OEM(4))     # 3
row(exact(customer_entries(14, "DLL")), pf=mk1, oem=OEM(5))     # 4
row(exact(customer_entries(4, "LLL")), pf=mk1, oem=OEM(6))      # 5
