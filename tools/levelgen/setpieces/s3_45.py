# 3-45 "The powder train": thrown from the right-hand side. Four explosives run along the floor
# under a terrain roof with two guards and two cages between them; the tunnel's only mouth is a
# narrow gap by the far wall, and a dart off the ceiling and the far wall drops into it onto the
# first box, whose chain takes the whole tunnel. A strong cage sits on a shelf above the character
# under a short roof, open only towards the far side: two darts come back into it off the far wall
# and the ceiling. Three darts of four earn three stars.
STAGE, INDEX = 2, 44
ROLE = (440, 60)
ELEMENTS = [
    # the tunnel: a powder train under a terrain roof, its mouth a narrow gap by the far wall
    ("07", 30, 53), ("050", 65, 53), ("07", 100, 53), ("06100", 135, 63), ("07", 170, 53),
    ("050", 205, 53), ("07", 240, 53), ("06101", 275, 63), ("00111", 300, 75),
    ("00108", 88, 96), ("00113", 178, 96), ("00113", 254, 96),
    # the strong cage's shelf and its short roof, open towards the far wall
    ("00107", 430, 140), ("051", 450, 168), ("00106", 440, 210),
]
WEAPONS = [0, 0, 0, 0]
SOLUTION = [133.7, 154.7, 154.7]
