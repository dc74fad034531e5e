/*
 * Defines the item kinds as one enumeration split into three value ranges, and offers the standard
 * names as a reusable macro list. Passing another macro to the list expands it once per name,
 * which lets a source file build a table in the same order as the enumeration. Standard values
 * come from the position in the list, while special and powerball values are written out. Code
 * that converts between values, names and positions depends on each range starting at its fixed
 * base and running without holes.
 */
#pragma once

#include <cstdint>

namespace SW::Models::Game
{

// Every standard item type, in value order from 0. The list drives both the enumeration and the
// name table, so the two can never disagree.
// clang-format off
#define SW_STANDARD_ITEM_TYPES(X) \
    X(Acorn) X(Airplane) X(Ant) X(Apple) X(Backpack) X(Bag) X(Ball) X(Banana) X(Basket) X(Bee) X(Bicycle) \
    X(Bone) X(Book) X(Book2) X(Bow) X(Broom) X(Cake) X(Can) X(Candy) X(Canon) X(Car) X(Carrot) X(Cat) \
    X(Chair) X(Clock) X(Cow) X(Cup) X(Desk) X(Dice) X(Dog) X(Dragonfly) X(Driver) X(Drum) X(Duck) X(Eagle) \
    X(Earth) X(Egg) X(Elephant) X(ExclamationMark) X(Fish) X(Fly) X(Football) X(Fork) X(Fox) X(Frog) \
    X(Garlic) X(Ghost) X(Giftbox) X(Giraffe) X(GoldCoinBag1) X(GoldCoinBag2) X(Grape) X(Guitar) X(Ham) \
    X(Hamburger) X(Helmet) X(Hen) X(Hippo) X(Horse) X(House) X(Ice) X(Icecream) X(Igloo) X(Ink) X(Jar) \
    X(Juice) X(Kettle) X(Kiwi) X(Kleenex) X(Ladybug) X(Lamp) X(Leaf) X(Lemon) X(Leopard) X(LesserPanda) \
    X(Lipstick) X(Log) X(Megaphone) X(Mike) X(Monitor) X(Monkey) X(Moon) X(Mouse) X(Note) X(Number0) \
    X(Number1) X(Number2) X(Number3) X(Number4) X(Number5) X(Number6) X(Number7) X(Number8) X(Number9) \
    X(Nut) X(Octopus) X(Onion) X(Orange) X(Owl) X(Panda) X(Pea) X(Pen) X(Pencil) X(Piano) X(Pig) X(Planet) \
    X(PotionBlue) X(PotionRed) X(Pumpkin) X(Quail) X(Queen) X(QuestionMark) X(QuestionBox) X(Rabbit) \
    X(Radio) X(Ring2) X(Robot) X(Rocket) X(Rose) X(Scissors) X(Scooter) X(Shark) X(Sheep) X(Shield) X(Shoes) \
    X(Skull) X(Spider) X(Spoon) X(Star) X(Table) X(Tambourine) X(Tank) X(Text_A) X(Text_B) X(Text_C) \
    X(Text_D) X(Text_E) X(Text_F) X(Text_G) X(Text_H) X(Text_I) X(Text_J) X(Text_K) X(Text_L) X(Text_M) \
    X(Text_N) X(Text_O) X(Text_P) X(Text_Q) X(Text_R) X(Text_S) X(Text_T) X(Text_U) X(Text_V) X(Text_W) \
    X(Text_X) X(Text_Y) X(Text_Z) X(Tiger) X(Tomato) X(Top) X(Train) X(Tree) X(Umbrella) X(Violin) X(Volleyball) \
    X(Waffle) X(Watermelon) X(Whale) X(Wheel) X(Window) X(Wolf) X(Xylophone) X(Yam) X(Yarn) X(Yogurt) \
    X(Zebra) X(Backpack_Gray) X(BeachBall) X(Bomb) X(Candy_Christmas) X(CandyBall) X(ChickenLeg) X(Coconut) \
    X(Crown) X(Cucumber) X(Dice_Blue) X(Donut) X(Dynamite) X(Fish_Blue) X(FrenchFries) X(FryingPan) X(Gem_Green) \
    X(Hat_Black) X(Headphones) X(IcecreamCone) X(Lollipop_Christmas) X(Lollipop_Green) X(MayaIdol) X(Pear) \
    X(Pin) X(Pineapple) X(Popcorn) X(PopIt) X(Pot) X(Screwdriver_Red) X(Skateboard) X(Strawberry) X(Tape) \
    X(Watermelon_Full) X(Wrench) X(CakeNapoleon_Brown) X(CakeSlice_Green) X(CakeSlice_Pink) X(Cheesecake_Caramel) \
    X(CinnamonBun) X(Cookie) X(Cookie_Flower) X(Cookie_Heart) X(Cookie_Star) X(Croissant) X(Cupcake_Chocolate) \
    X(Cupcake_Pink) X(Cupcake_White) X(Dango_Grilled) X(Dango_Trio) X(Donut_Chocolate) X(DonutFilled_Blue) \
    X(Eclair_Pink) X(Macaron_Blue) X(Macaron_Brown) X(Macaron_Green) X(Macaron_Pink) X(Macaron_Purple) \
    X(Macaron_Salmon) X(Macaron_White) X(Macaron_Yellow) X(Mooncake_Green) X(Mooncake_Orange) X(Mooncake_Purple) \
    X(Mooncake_White) X(Muffin_Blueberry) X(Palmier) X(PieLattice) X(Spatula_Green) X(Spatula_Yellow) \
    X(Tart_Strawberry) X(Airplane_Blue) X(Airplane_Yellow) X(Apple_Green) X(Apple_Yellow) X(Bag_BlueGreen) \
    X(Bag_Purple) X(Ball_Pale) X(Ball_Pink) X(Basket_Red) X(Basket_Yellow) X(Book_Green) X(Book_Purple) \
    X(Butterfly_Blue) X(Butterfly_Red) X(Can_Green) X(Can_Yellow) X(Fork_Blue) X(Fork_Green) X(Fork_Purple) \
    X(Fork_Yellow) X(Giftbox_Green) X(Giftbox_Red) X(Guitar_Blue) X(Guitar_Yellow) X(Icecream_Blue) X(Icecream_Red) \
    X(Lamp_Purple) X(Lamp_Yellow) X(Lemon_Green) X(Lemon_Purple) X(Letter_Blue) X(Letter_Yellow) X(Ring_Orange) \
    X(Ring_Purple) X(Robot_Orange) X(Robot_Red) X(Rocket_Purple) X(Rocket_Yellow) X(Ship_Blue) X(Ship_Red) \
    X(Shoes_Blue) X(Shoes_Green) X(Spoon_Blue) X(Spoon_Green) X(Spoon_Purple) X(Spoon_Yellow) X(Umbrella_BluePinkYellow) \
    X(Umbrella_PurpleYellow) X(Yogurt_Green) X(Yogurt_Red)
// clang-format on

// The kind of an item. The value alone decides the category: below 10000 standard, 10000 to 19999
// special, 20000 and above powerball. Values between the defined ones are gaps.
enum class ItemType : std::int32_t
{
// clang-format off
#define SW_ITEM_TYPE_ENUMERATOR(name) name,
    // Each name expands to an enumerator without a value, so numbering starts at 0 and rises by
    // one: Acorn 0, Airplane 1, Ant 2. Inserting or removing a name in the middle shifts the
    // standard values after it, and a number kept elsewhere would then mean another item.
    // Appending at the end leaves existing values alone but moves the last one past 296.
    SW_STANDARD_ITEM_TYPES(SW_ITEM_TYPE_ENUMERATOR)
#undef SW_ITEM_TYPE_ENUMERATOR

    Special_Coin = 10000,
    // clang-format on
    Special_Weekly_1 = 10001,
    // The suffix equals the offset from 10000, because Special_Coin takes offset 0.
    // ItemTypeExtensions uses that offset as the index into its special names, so a further value
    // must be the next number, 10021, and needs a larger SpecialCount and a name at the end of
    // that table.
    Special_Weekly_2 = 10002,
    Special_Weekly_3 = 10003,
    Special_Weekly_4 = 10004,
    Special_Weekly_5 = 10005,
    Special_Weekly_6 = 10006,
    Special_Weekly_7 = 10007,
    Special_Weekly_8 = 10008,
    Special_Weekly_9 = 10009,
    Special_Weekly_10 = 10010,
    Special_Weekly_11 = 10011,
    Special_Weekly_12 = 10012,
    Special_Weekly_13 = 10013,
    Special_Weekly_14 = 10014,
    Special_Weekly_15 = 10015,
    Special_Weekly_16 = 10016,
    Special_Weekly_17 = 10017,
    Special_Weekly_18 = 10018,
    Special_Weekly_19 = 10019,
    Special_Weekly_20 = 10020,

    // Offsets from 20000 index the powerball names in the same way: Powerball_C at 20002 is entry
    // 2 of 3.
    Powerball_A = 20000,
    Powerball_B = 20001,
    Powerball_C = 20002,
};

// Pins the start of the standard range, which GetName and AtIndex use directly as index 0.
static_assert(static_cast<std::int32_t>(ItemType::Acorn) == 0);
// Breaks the build when the list grows or shrinks. StandardCount must then change too, as it is
// one more than this value: 296 + 1 = 297.
static_assert(static_cast<std::int32_t>(ItemType::Yogurt_Red) == 296);

} // namespace SW::Models::Game
