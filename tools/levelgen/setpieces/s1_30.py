# 1-30 "Between the curtains": two glass curtains split the field and a bomb bursts on the first
# pane it touches; the cage sits in a glass hut beyond them. No lob clears the far curtain: a
# steep lob comes down between the curtains, bounces off the floor and lands on the hut.
STAGE, INDEX = 0, 29
ROLE = (40, 96)
ELEMENTS = [
    ("0300", 40, 53),  # the character stands on glass: a bomb thrown down bursts at once
    ("0303", 150, 53), ("0303", 150, 89),  # the near curtain
    ("0303", 290, 53), ("0303", 290, 89), ("0303", 290, 125), ("0304", 290, 152),  # the far curtain
    ("0300", 340, 53), ("0300", 340, 88), ("0300", 420, 53), ("0300", 420, 88),
    ("0304", 380, 114),  # the hut's glass skylight
    ("050", 380, 53),
]
WEAPONS = [2, 2]
SOLUTION = [75.5]
