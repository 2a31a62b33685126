# 2-15 "Round the back": a store whose front and roof are shut by its own cages; its explosive
# shows only its back, where a cage and a guard stand before a stone pillar.
STAGE, INDEX = 1, 14
ROLE = (40, 60)
ELEMENTS = [
    ("051", 290, 53), ("07", 330, 53),
    ("0304", 290, 80), ("0304", 330, 80),
    ("050", 290, 107), ("050", 330, 107),
    ("06101", 365, 63), ("050", 400, 53),
    ("0320", 445, 75),
    ("0312", 78, 52),  # a crate that swallows a low dart
    ("0304", 130, 114), ("06100", 130, 152),
]
WEAPONS = [0, 0, 0]
SOLUTION = [41.8]
