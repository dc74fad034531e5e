"""Which drawing each item type is made from.

One line per item: "<Type>: <source> [~Colour[+Colour...]]"
  source  a drawing of the fluent-emoji-flat set by name, "@name" for one of our own drawings
          (drawings.py), or "#X" for the glyph X of the bold font
  ~Colour moves the drawing's main colour to that colour (several alternate over its shapes);
          a last "+*" recolours every light unsaturated part, "+^" every saturated part
"""

ART = """
Acorn: chestnut
Airplane: airplane
Ant: ant
Apple: red-apple
Backpack: backpack
Bag: handbag
Ball: @ball ~Red
Banana: banana
Basket: basket
Bee: honeybee
Bicycle: bicycle
Bone: bone
Book: closed-book
Book2: blue-book
Bow: ribbon
Broom: broom
Cake: birthday-cake
Can: canned-food
Candy: candy
Canon: @cannon
Car: automobile
Carrot: carrot
Cat: cat-face
Chair: chair
Clock: alarm-clock
Cow: cow-face
Cup: hot-beverage
Desk: @desk
Dice: game-die
Dog: dog-face
Dragonfly: @dragonfly
Driver: screwdriver
Drum: drum
Duck: duck
Eagle: eagle
Earth: globe-showing-europe-africa
Egg: egg
Elephant: elephant
ExclamationMark: red-exclamation-mark
Fish: tropical-fish
Fly: fly
Football: soccer-ball
Fork: @fork
Fox: fox
Frog: frog
Garlic: garlic
Ghost: ghost
Giftbox: wrapped-gift
Giraffe: giraffe
GoldCoinBag1: money-bag
GoldCoinBag2: coin
Grape: grapes
Guitar: guitar
Ham: meat-on-bone
Hamburger: hamburger
Helmet: rescue-workers-helmet
Hen: chicken
Hippo: hippopotamus
Horse: horse-face
House: house
Ice: ice
Icecream: ice-cream
Igloo: @igloo
Ink: @ink
Jar: honey-pot
Juice: beverage-box
Kettle: teapot
Kiwi: kiwi-fruit
Kleenex: roll-of-paper
Ladybug: lady-beetle
Lamp: @lamp
Leaf: leaf-fluttering-in-wind
Lemon: lemon
Leopard: leopard
LesserPanda: raccoon ~Orange
Lipstick: lipstick
Log: wood
Megaphone: megaphone
Mike: microphone
Monitor: desktop-computer
Monkey: monkey-face
Moon: crescent-moon
Mouse: mouse-face
Note: musical-note
Number0: #0
Number1: #1
Number2: #2
Number3: #3
Number4: #4
Number5: #5
Number6: #6
Number7: #7
Number8: #8
Number9: #9
Nut: peanuts
Octopus: octopus
Onion: onion
Orange: tangerine
Owl: owl
Panda: panda
Pea: pea-pod
Pen: pen
Pencil: pencil
Piano: musical-keyboard
Pig: pig-face
Planet: ringed-planet
PotionBlue: @potion ~Blue
PotionRed: @potion ~Red
Pumpkin: jack-o-lantern
Quail: bird ~Brown
Queen: princess
QuestionMark: red-question-mark
QuestionBox: @questionbox
Rabbit: rabbit-face
Radio: radio
Ring2: ring
Robot: robot
Rocket: rocket
Rose: rose
Scissors: scissors
Scooter: kick-scooter
Shark: shark
Sheep: ewe
Shield: shield
Shoes: running-shoe
Skull: skull
Spider: spider
Spoon: spoon
Star: star
Table: @table
Tambourine: @tambourine
Tank: @tank
Text_A: #A
Text_B: #B
Text_C: #C
Text_D: #D
Text_E: #E
Text_F: #F
Text_G: #G
Text_H: #H
Text_I: #I
Text_J: #J
Text_K: #K
Text_L: #L
Text_M: #M
Text_N: #N
Text_O: #O
Text_P: #P
Text_Q: #Q
Text_R: #R
Text_S: #S
Text_T: #T
Text_U: #U
Text_V: #V
Text_W: #W
Text_X: #X
Text_Y: #Y
Text_Z: #Z
Tiger: tiger-face
Tomato: tomato
Top: t-shirt
Train: locomotive
Tree: deciduous-tree
Umbrella: @umbrella
Violin: violin
Volleyball: volleyball
Waffle: waffle
Watermelon: watermelon
Whale: spouting-whale
Wheel: wheel
Window: window
Wolf: wolf
Xylophone: @xylophone
Yam: roasted-sweet-potato
Yarn: yarn
Yogurt: @yogurt
Zebra: zebra
Backpack_Gray: backpack ~Gray
BeachBall: @beachball
Bomb: bomb
Candy_Christmas: @candycane
CandyBall: @gumball
ChickenLeg: poultry-leg
Coconut: coconut
Crown: crown
Cucumber: cucumber
Dice_Blue: game-die ~Blue+*
Donut: doughnut ~Pink
Dynamite: firecracker
Fish_Blue: fish
FrenchFries: french-fries
FryingPan: cooking
Gem_Green: gem-stone ~Green
Hat_Black: top-hat
Headphones: headphone
IcecreamCone: soft-ice-cream
Lollipop_Christmas: @lollipop
Lollipop_Green: @lollipop ~Green
MayaIdol: moai ~Yellow
Pear: pear
Pin: round-pushpin
Pineapple: pineapple
Popcorn: popcorn
PopIt: @popit
Pot: pot-of-food
Screwdriver_Red: screwdriver ~Red
Skateboard: skateboard
Strawberry: strawberry
Tape: videocassette
Watermelon_Full: @watermelon
Wrench: wrench
CakeNapoleon_Brown: @napoleon
CakeSlice_Green: shortcake ~Green
CakeSlice_Pink: shortcake ~Pink
Cheesecake_Caramel: custard
CinnamonBun: @cinnamon_bun
Cookie: cookie
Cookie_Flower: @cookie_flower
Cookie_Heart: @cookie_heart
Cookie_Star: @cookie_star
Croissant: croissant
Cupcake_Chocolate: cupcake ~Brown
Cupcake_Pink: cupcake ~Pink
Cupcake_White: cupcake ~White
Dango_Grilled: dango ~Brown
Dango_Trio: dango
Donut_Chocolate: doughnut
DonutFilled_Blue: @filled_donut
Eclair_Pink: @eclair
Macaron_Blue: @macaron ~Blue
Macaron_Brown: @macaron ~Brown
Macaron_Green: @macaron ~Green
Macaron_Pink: @macaron ~Pink
Macaron_Purple: @macaron ~Purple
Macaron_Salmon: @macaron ~Salmon
Macaron_White: @macaron ~White
Macaron_Yellow: @macaron ~Yellow
Mooncake_Green: moon-cake ~Green
Mooncake_Orange: moon-cake ~Orange
Mooncake_Purple: moon-cake ~Purple
Mooncake_White: moon-cake ~White
Muffin_Blueberry: @muffin
Palmier: @palmier
PieLattice: pie
Spatula_Green: @spatula ~Green
Spatula_Yellow: @spatula ~Yellow
Tart_Strawberry: @tart
Airplane_Blue: airplane ~Blue
Airplane_Yellow: airplane ~Yellow
Apple_Green: green-apple
Apple_Yellow: red-apple ~Yellow
Bag_BlueGreen: handbag ~Blue+Green
Bag_Purple: handbag ~Purple
Ball_Pale: @ball ~Pale
Ball_Pink: @ball ~Pink
Basket_Red: basket ~Red
Basket_Yellow: basket ~Yellow
Book_Green: green-book
Book_Purple: orange-book ~Purple
Butterfly_Blue: butterfly ~Blue+^
Butterfly_Red: butterfly ~Red
Can_Green: canned-food ~Green
Can_Yellow: canned-food ~Yellow
Fork_Blue: @fork ~Blue
Fork_Green: @fork ~Green
Fork_Purple: @fork ~Purple
Fork_Yellow: @fork ~Yellow
Giftbox_Green: wrapped-gift ~Green
Giftbox_Red: wrapped-gift ~Red
Guitar_Blue: guitar ~Blue
Guitar_Yellow: guitar ~Yellow
Icecream_Blue: ice-cream ~Blue
Icecream_Red: ice-cream ~Red
Lamp_Purple: @lamp ~Purple
Lamp_Yellow: @lamp ~Yellow
Lemon_Green: lime
Lemon_Purple: lemon ~Purple
Letter_Blue: envelope ~Blue
Letter_Yellow: envelope ~Yellow
Ring_Orange: ring ~Orange
Ring_Purple: ring ~Purple
Robot_Orange: robot ~Orange
Robot_Red: robot ~Red
Rocket_Purple: rocket ~Purple
Rocket_Yellow: rocket ~Yellow
Ship_Blue: ship ~Blue
Ship_Red: ship ~Red
Shoes_Blue: running-shoe ~Blue
Shoes_Green: running-shoe ~Green
Spoon_Blue: spoon ~Blue
Spoon_Green: spoon ~Green
Spoon_Purple: spoon ~Purple
Spoon_Yellow: spoon ~Yellow
Umbrella_BluePinkYellow: @umbrella ~Blue+Pink+Yellow
Umbrella_PurpleYellow: @umbrella ~Purple+Yellow
Yogurt_Green: @yogurt ~Green
Yogurt_Red: @yogurt ~Red
Special_Coin: @special_coin
Special_Weekly_1: @weekly trophy
Special_Weekly_2: @weekly gem-stone
Special_Weekly_3: @weekly four-leaf-clover
Special_Weekly_4: @weekly crystal-ball
Special_Weekly_5: @weekly teddy-bear
Special_Weekly_6: @weekly balloon
Special_Weekly_7: @weekly unicorn
Special_Weekly_8: @weekly rainbow
Special_Weekly_9: @weekly sunflower
Special_Weekly_10: @weekly snowman
Special_Weekly_11: @weekly party-popper
Special_Weekly_12: @weekly magic-wand
Special_Weekly_13: @weekly kite
Special_Weekly_14: @weekly yo-yo
Special_Weekly_15: @weekly dragon
Special_Weekly_16: @weekly flying-saucer
Special_Weekly_17: @weekly shooting-star
Special_Weekly_18: @weekly mushroom
Special_Weekly_19: @weekly sparkling-heart
Special_Weekly_20: @weekly piata
Powerball_A: @powerball bullseye
Powerball_B: @powerball stopwatch
Powerball_C: @powerball fireworks
"""


def art():
    """{type name: (source, [colour targets])}"""
    out = {}
    for line in ART.strip().splitlines():
        name, _, rest = line.partition(":")
        words = rest.split()
        colours = []
        if words and words[-1].startswith("~"):
            colours = words.pop()[1:].split("+")
        out[name.strip()] = (" ".join(words), colours)
    return out
