# 4-45 "Two powder lines": the character on a pillar between two rows of explosives and cages,
# each row under a terrain lid with guards and cages on it. The lids and cages stop every dart,
# and a blast sets off the next box in the row; each row shows one face of powder, its end box in
# the narrow gap by the side wall. One dart off the ceiling and down each gap sets off each row:
# two throws take everything, and three spare darts reach the three-star mark.
STAGE, INDEX = 3, 44
ROLE = (240, 140)
ELEMENTS = [
    ("00111", 240, 75),
    ("07", 48, 53), ("050", 83, 53), ("07", 118, 53), ("050", 153, 53),
    ("00108", 81, 81), ("00105", 151, 81),
    ("06100", 48, 119), ("050", 83, 109), ("06100", 118, 119), ("050", 153, 109),
    ("07", 432, 53), ("050", 397, 53), ("07", 362, 53), ("050", 327, 53),
    ("00108", 399, 81), ("00105", 329, 81),
    ("06100", 432, 119), ("050", 397, 109), ("06100", 362, 119), ("050", 327, 109),
]
WEAPONS = [0, 0, 0, 0, 0]
SOLUTION = [120.6, 59.4]
