# 1-15 "The guard on the tower": cages and glass shelves stacked into a tower with a guard on top.
# Darts stop at the first cage they touch, so the guard can only be taken by a dart that passes
# over the tower; three stars need that dart to come back off the wall for a cage.
STAGE, INDEX = 0, 14
ROLE = (40, 60)
ELEMENTS = [
    ("050", 250, 53),      # the tower's foot
    ("0304", 250, 80),     # a glass shelf
    ("051", 250, 107),     # a strong cage: two hits
    ("0304", 250, 134),    # a glass shelf
    ("06101", 250, 172),   # the guard on top
    ("0312", 150, 52),     # crates that swallow a careless dart
    ("0312", 390, 52),
    ("0312", 440, 52),
]
WEAPONS = [0, 0, 0]
SOLUTION = [12, 12, 23.85]
