"""The item catalogue: every item type in ItemType order with its property flags.

One line per item: "<Type>: <flags...>". The order of the lines is the order of the enumeration;
values follow from it (standard types count up from 0, special ones from 10000, powerballs from 20000).
"""

PROPERTIES = [
    "Blue", "Red", "Green", "Orange", "Yellow", "White", "Black", "Pink", "Brown", "Gray", "Purple",
    "Round", "Cubic", "Elongated", "Multicolor", "Entities", "Clothing", "Sports", "Food", "Fruits",
    "Vegetables", "Animals", "Insects", "Plants", "Letters", "Numbers", "Vehicles", "Objects", "Music",
    "Furniture", "Misc",
]
COLOURS = PROPERTIES[:11]
CATEGORIES = ["Entities", "Clothing", "Sports", "Food", "Fruits", "Vegetables", "Animals", "Insects",
              "Plants", "Letters", "Numbers", "Vehicles", "Objects", "Music", "Furniture", "Misc"]

STANDARD = """
Acorn: Brown Round Food Plants
Airplane: White Elongated Vehicles
Ant: Purple Black Insects
Apple: Red Round Food Fruits
Backpack: Red Clothing Objects
Bag: Brown Clothing Objects
Ball: Red Round Sports
Banana: Yellow Elongated Food Fruits
Basket: Brown Objects
Bee: Yellow Black Insects
Bicycle: Red Vehicles Sports
Bone: White Elongated Misc
Book: Red Cubic Objects
Book2: Blue Cubic Objects
Bow: Pink Clothing
Broom: Brown Elongated Objects
Cake: Pink White Food
Can: Red Food Objects
Candy: Red Food
Canon: Black Objects
Car: Red Vehicles
Carrot: Orange Elongated Food Vegetables
Cat: Orange Animals
Chair: Brown Furniture
Clock: Red Round Objects
Cow: White Black Animals
Cup: White Brown Objects
Desk: Brown Furniture
Dice: White Cubic Objects
Dog: Brown Animals
Dragonfly: Blue Elongated Insects
Driver: Pink Elongated Objects
Drum: Red Round Music
Duck: Brown Green Animals
Eagle: Brown Animals
Earth: Blue Green Round Misc
Egg: Brown Round Food
Elephant: Gray Animals
ExclamationMark: Red Misc
Fish: Yellow Animals
Fly: Purple Black Insects
Football: White Black Round Sports
Fork: Gray Elongated Objects
Fox: Orange Animals
Frog: Green Animals
Garlic: White Food Vegetables
Ghost: White Entities
Giftbox: Yellow Cubic Objects
Giraffe: Yellow Animals
GoldCoinBag1: Yellow Brown Objects
GoldCoinBag2: Yellow Round Objects
Grape: Purple Food Fruits
Guitar: Red Elongated Music Objects
Ham: Brown Food
Hamburger: Brown Food
Helmet: Red Clothing
Hen: White Red Animals
Hippo: Gray Pink Animals
Horse: Brown Animals
House: Orange Yellow Misc
Ice: Blue Cubic Misc
Icecream: Blue Pink White Food
Igloo: White Round Misc
Ink: Blue Objects
Jar: Orange Brown Food Objects
Juice: Green Food
Kettle: Red Objects
Kiwi: Green Round Food Fruits
Kleenex: White Objects
Ladybug: Red Black Round Insects
Lamp: White Furniture Objects
Leaf: Green Plants
Lemon: Yellow Food Fruits
Leopard: Yellow Animals
LesserPanda: Orange Animals
Lipstick: Pink Elongated Objects
Log: Brown Elongated Plants
Megaphone: Yellow Objects
Mike: Gray Music Objects
Monitor: Gray Cubic Objects
Monkey: Brown Animals
Moon: Yellow Round Misc
Mouse: Gray Animals
Note: Black Music
Number0: Red Numbers
Number1: Orange Numbers
Number2: Yellow Numbers
Number3: Green Numbers
Number4: Blue Numbers
Number5: Purple Numbers
Number6: Pink Numbers
Number7: Red Numbers
Number8: Orange Numbers
Number9: Blue Numbers
Nut: Brown Food
Octopus: Orange Animals
Onion: Brown Round Food Vegetables
Orange: Orange Round Food Fruits
Owl: Brown Animals
Panda: White Black Animals
Pea: Green Food Vegetables
Pen: Blue Elongated Objects
Pencil: Orange Elongated Objects
Piano: Black White Music Furniture
Pig: Pink Animals
Planet: Orange Round Misc
PotionBlue: Blue Objects Misc
PotionRed: Red Objects Misc
Pumpkin: Orange Round Food Vegetables
Quail: Brown Animals
Queen: Yellow Entities
QuestionMark: Red Misc
QuestionBox: Yellow Cubic Misc
Rabbit: White Gray Animals
Radio: Gray Music Objects
Ring2: Gray Round Clothing
Robot: Gray Entities
Rocket: Red White Elongated Vehicles
Rose: Red Plants
Scissors: Red Objects
Scooter: Blue Vehicles
Shark: Gray Animals
Sheep: Gray White Animals
Shield: Blue Objects
Shoes: Gray Clothing Sports
Skull: White Entities
Spider: Purple Black Insects
Spoon: Gray Elongated Objects
Star: Yellow Misc
Table: Brown Furniture
Tambourine: Yellow Round Music
Tank: Green Vehicles
Text_A: Red Letters
Text_B: Orange Letters
Text_C: Yellow Letters
Text_D: Green Letters
Text_E: Blue Letters
Text_F: Purple Letters
Text_G: Pink Letters
Text_H: Red Letters
Text_I: Orange Letters
Text_J: Yellow Letters
Text_K: Green Letters
Text_L: Blue Letters
Text_M: Purple Letters
Text_N: Pink Letters
Text_O: Red Round Letters
Text_P: Orange Letters
Text_Q: Yellow Letters
Text_R: Green Letters
Text_S: Blue Letters
Text_T: Purple Letters
Text_U: Pink Letters
Text_V: Red Letters
Text_W: Orange Letters
Text_X: Yellow Letters
Text_Y: Green Letters
Text_Z: Blue Letters
Tiger: Orange Animals
Tomato: Red Round Food Vegetables
Top: Green Clothing
Train: Black Red Vehicles
Tree: Green Plants
Umbrella: Purple Objects
Violin: Brown Elongated Music
Volleyball: White Round Sports
Waffle: Orange Food
Watermelon: Red Green Food Fruits
Whale: Blue Animals
Wheel: Brown Round Vehicles
Window: Blue Gray Cubic Furniture
Wolf: Gray Animals
Xylophone: Multicolor Music
Yam: Orange Red Food Vegetables
Yarn: Blue Round Objects
Yogurt: White Food
Zebra: White Black Animals
Backpack_Gray: Gray Clothing Objects
BeachBall: Multicolor Round Sports
Bomb: Black Purple Round Objects
Candy_Christmas: Red White Elongated Food
CandyBall: Pink Round Food
ChickenLeg: Brown Food
Coconut: Brown Round Food Fruits
Crown: Yellow Clothing
Cucumber: Green Elongated Food Vegetables
Dice_Blue: Blue Cubic Objects
Donut: Pink Round Food
Dynamite: Red Elongated Objects
Fish_Blue: Blue Animals
FrenchFries: Yellow Red Food
FryingPan: Black Objects
Gem_Green: Green Misc
Hat_Black: Black Purple Clothing
Headphones: Gray Music Objects
IcecreamCone: Yellow Brown Food
Lollipop_Christmas: Red White Round Food
Lollipop_Green: Green Round Food
MayaIdol: Yellow Entities
Pear: Green Food Fruits
Pin: Pink Objects
Pineapple: Yellow Food Fruits
Popcorn: White Red Food
PopIt: Multicolor Cubic Objects
Pot: Gray Purple Objects
Screwdriver_Red: Red Elongated Objects
Skateboard: Purple Elongated Sports Vehicles
Strawberry: Red Food Fruits
Tape: Purple Gray Objects
Watermelon_Full: Green Round Food Fruits
Wrench: Gray Elongated Objects
CakeNapoleon_Brown: Brown Food
CakeSlice_Green: Green Food
CakeSlice_Pink: Pink Food
Cheesecake_Caramel: Orange Food
CinnamonBun: Brown Round Food
Cookie: Brown Round Food
Cookie_Flower: Yellow Food
Cookie_Heart: Red Food
Cookie_Star: Yellow Food
Croissant: Brown Food
Cupcake_Chocolate: Brown Food
Cupcake_Pink: Pink Food
Cupcake_White: White Food
Dango_Grilled: Brown Elongated Food
Dango_Trio: Pink White Green Multicolor Elongated Food
Donut_Chocolate: Brown Round Food
DonutFilled_Blue: Blue Round Food
Eclair_Pink: Pink Elongated Food
Macaron_Blue: Blue Round Food
Macaron_Brown: Brown Round Food
Macaron_Green: Green Round Food
Macaron_Pink: Pink Round Food
Macaron_Purple: Purple Round Food
Macaron_Salmon: Orange Pink Round Food
Macaron_White: White Round Food
Macaron_Yellow: Yellow Round Food
Mooncake_Green: Green Round Food
Mooncake_Orange: Orange Round Food
Mooncake_Purple: Purple Round Food
Mooncake_White: White Round Food
Muffin_Blueberry: Purple Brown Food
Palmier: Yellow Food
PieLattice: Brown Round Food
Spatula_Green: Green Elongated Objects
Spatula_Yellow: Yellow Elongated Objects
Tart_Strawberry: Red Round Food
Airplane_Blue: Blue Elongated Vehicles
Airplane_Yellow: Yellow Elongated Vehicles
Apple_Green: Green Round Food Fruits
Apple_Yellow: Yellow Round Food Fruits
Bag_BlueGreen: Blue Green Clothing Objects
Bag_Purple: Purple Clothing Objects
Ball_Pale: White Round Sports
Ball_Pink: Pink Round Sports
Basket_Red: Red Objects
Basket_Yellow: Yellow Objects
Book_Green: Green Cubic Objects
Book_Purple: Purple Cubic Objects
Butterfly_Blue: Blue Insects
Butterfly_Red: Red Insects
Can_Green: Green Food Objects
Can_Yellow: Yellow Food Objects
Fork_Blue: Blue Elongated Objects
Fork_Green: Green Elongated Objects
Fork_Purple: Purple Elongated Objects
Fork_Yellow: Yellow Elongated Objects
Giftbox_Green: Green Cubic Objects
Giftbox_Red: Red Cubic Objects
Guitar_Blue: Blue Elongated Music Objects
Guitar_Yellow: Yellow Elongated Music Objects
Icecream_Blue: Blue Food
Icecream_Red: Red Food
Lamp_Purple: Purple Furniture Objects
Lamp_Yellow: Yellow Furniture Objects
Lemon_Green: Green Food Fruits
Lemon_Purple: Purple Food Fruits
Letter_Blue: Blue Objects
Letter_Yellow: Yellow Objects
Ring_Orange: Orange Round Clothing
Ring_Purple: Purple Round Clothing
Robot_Orange: Orange Entities
Robot_Red: Red Entities
Rocket_Purple: Purple Elongated Vehicles
Rocket_Yellow: Yellow Elongated Vehicles
Ship_Blue: Blue Vehicles
Ship_Red: Red Vehicles
Shoes_Blue: Blue Clothing Sports
Shoes_Green: Green Clothing Sports
Spoon_Blue: Blue Elongated Objects
Spoon_Green: Green Elongated Objects
Spoon_Purple: Purple Elongated Objects
Spoon_Yellow: Yellow Elongated Objects
Umbrella_BluePinkYellow: Blue Pink Yellow Multicolor Objects
Umbrella_PurpleYellow: Purple Yellow Multicolor Objects
Yogurt_Green: Green Food
Yogurt_Red: Red Food
"""

SPECIAL = "Special_Coin: Yellow Round Misc\n" + "".join(
    f"Special_Weekly_{i}: Multicolor Misc\n" for i in range(1, 21))

POWERBALL = """
Powerball_A: Red Round Misc
Powerball_B: Blue Round Misc
Powerball_C: Purple Round Misc
"""


def _parse(block, first_value):
    out = []
    for line in block.strip().splitlines():
        name, _, flags = line.partition(":")
        out.append((name.strip(), first_value + len(out), flags.split()))
    return out


def items():
    """[(type name, value, [property names in bit order]), ...] in ItemType order."""
    table = _parse(STANDARD, 0) + _parse(SPECIAL, 10000) + _parse(POWERBALL, 20000)
    order = {p: i for i, p in enumerate(PROPERTIES)}
    return [(n, v, sorted(set(f), key=lambda p: order.get(p, 99))) for n, v, f in table]
