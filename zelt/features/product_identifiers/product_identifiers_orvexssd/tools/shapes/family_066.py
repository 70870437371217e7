# Family 066: one NVMe drive line, "NVME", eight rows (10, 10, 4, 12, 17, 15, 11 and 8 entries
# of 11 to 40 characters with blanks); row 4 is the "Generic" row, the seven others belong to
# seven OEM customers. Only the common five are written.
# Customer entries in rows 1, 2 and 5 to 8 begin with a "Generic" entry (blanks and the
# customer's mark after it), before and after the Generic row.
# OEM customers of this family (four shared with 064): 1 -> 3, 2 -> 4, 3 -> 7, 5 -> 8, 6 -> 9,
# 7 -> 10, 8 -> 11 (numbered by row).
begin(66, protocol="NVME")

mk1 = marketing(25, KORVANTA)


def entry(gap):
    """A designation: a word, `gap` blanks, a part number and a form word."""
    return word(5) + blanks(gap) + part("DDLLDLD") + " " + part("LL") + digits(2)


generic = [entry(1 + k % 3) for k in range(12)]


def extended(n, start, mark_form):
    """n entries: "Generic" entries from `start` on, each with blanks and the customer's mark;
    past the twelve, designations of the customer's own."""
    return [generic[start + k] + blanks(1 + k % 2) + part(mark_form) if start + k < 12 else entry(2) for k in range(n)]


row(exact(extended(10, 0, "LLDL")), pf=mk1, oem=OEM(3))    # 1: before the Generic row
row(exact(extended(10, 2, "LDLL")), pf=mk1, oem=OEM(4))    # 2: before the Generic row
row(exact(entry(3) for _ in range(4)), pf=mk1, oem=OEM(7))  # 3: designations of its own
row(exact(generic), pf=mk1, oem=GENERIC)                    # 4: the Generic row
row(exact(extended(17, 0, "DLLL")), pf=mk1, oem=OEM(8))    # 5: after the Generic row
row(exact(extended(15, 1, "LLLD")), pf=mk1, oem=OEM(9))    # 6
row(exact(extended(11, 4, "DDLL")), pf=mk1, oem=OEM(10))   # 7
row(exact(extended(8, 6, "LDDL")), pf=mk1, oem=OEM(11))    # 8
