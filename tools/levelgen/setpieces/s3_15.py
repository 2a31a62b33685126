# 3-15 "From behind", thrown from the right-hand side: a store shut in front and above by its own
# cages, a shield bearer behind it with his shield towards the store, a second bearer on a glass
# shelf in mid-air with his shield turned away. A straight dart spends itself on a shield or a
# cage; one dart thrown up through the mid-air bearer's open front comes off the ceiling and the
# far wall into the explosive's back, past the rear bearer's open back, and the blast takes all.
STAGE, INDEX = 2, 14
ROLE = (440, 60)
ELEMENTS = [
    ("051", 190, 53), ("07", 150, 53),
    ("0304", 190, 80), ("0304", 150, 80),
    ("050", 190, 107), ("050", 150, 107),
    ("06110", 110, 63), ("050", 75, 53),
    ("0320", 35, 75),
    ("0312", 402, 52),  # a crate that swallows a low dart
    ("0304", 350, 114), ("06111", 350, 152),
]
WEAPONS = [0, 0, 0]
SOLUTION = [138.1]
