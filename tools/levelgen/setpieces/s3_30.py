# 3-30 "Over the parapet": a low terrain parapet before a shield bearer whose shield faces the
# cage behind him, under a roof with a chimney over the bearer; a store beyond (a cage and an
# explosive under one roof) open only on the far side, where a covered bearer stands; a guard and
# a cage on a terrain ledge high on the right, under a short roof. The stab is lobbed over the
# parapet down the chimney onto the bearer's back and on into his cage; a dart off the ceiling and
# the far wall breaks the bubble, knocks off the shield and sets off the explosive, whose blast
# takes the covered bearer and the store's cage; a dart off the ceiling takes the guard and comes
# off the ledge into the last cage. Three throws and two darts to spare earn three stars.
STAGE, INDEX = 2, 29
ROLE = (40, 60)
ELEMENTS = [
    ("00111", 150, 75),  # the parapet
    # the bearer, his cage and the roof that leaves the chimney
    ("06110", 200, 63), ("050", 250, 53), ("00110", 284, 65), ("00107", 252, 105),
    # the store and the covered bearer on its open side
    ("050", 310, 53), ("07", 345, 53), ("00106", 323, 81), ("06121", 406, 63),
    # the ledge, its guard and cage, and the short roof over them
    ("00108", 420, 145), ("050", 450, 173), ("06101", 405, 183), ("00106", 440, 220),
]
WEAPONS = [3, 0, 0, 0, 0]
SOLUTION = [74.5, 53.1, 46.9]
