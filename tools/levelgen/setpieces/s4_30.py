# 4-30 "The fuse on the roof": a store (an explosive and three cages) sealed in terrain, a guard
# standing on its roof, and a cage on a ledge high on the right, walled off towards the character.
# Darts only rebound off the vault; a bomb bursts on the guard, and its blast goes through the roof
# and sets off the store. A dart off the ceiling frees the high cage first, so the bomb's blast
# wins the level with a dart to spare (thrown the other way round, the last dart goes on the cage).
STAGE, INDEX = 3, 29
ROLE = (40, 60)
ELEMENTS = [
    ("00111", 172, 75), ("00111", 259, 75), ("00108", 215, 125),
    ("07", 198, 88), ("050", 233, 88), ("050", 198, 53), ("050", 233, 53),
    ("06100", 215, 163),
    ("00107", 400, 190), ("00109", 368, 220), ("050", 400, 218),
]
WEAPONS = [0, 2, 0]
SOLUTION = [41.0, 51.75]
