# 2-30 "The chimney": two strong cages and a guard under a terrain roof, walled in by terrain in
# front; the only way in is the narrow chimney between the wall and the roof, from above.
STAGE, INDEX = 1, 29
ROLE = (40, 100)
ELEMENTS = [
    ("00103", 40, 55),  # the character's stand
    ("00111", 320, 75), ("00108", 400, 110),
    ("06101", 339, 63), ("051", 368, 53), ("051", 404, 53),
    ("06101", 420, 148),
]
WEAPONS = [0, 2, 0, 0]
SOLUTION = [45.5, 46.75]
