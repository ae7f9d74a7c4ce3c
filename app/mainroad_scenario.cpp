// The main road, as the program plays it when no scenario is given: a new game, robbing
// the house, loading the car, driving to the pawn shop and selling everything there.
// The same text, expectations included, is tests/scenarios/mainroad.scn; a test keeps
// the two the same.
#include "mainroad_scenario.h"

namespace townheist {

// The lines depend on each other and must stay in order. Money expectations are running totals:
// 150 in cash, 330 after the laptop at 180, 333 after the magazine, 583 after the TV at 250, so a
// changed price shifts every later one. The TV stays in the trunk during the bag sale, which is
// why the drop button is expected hidden first and shown only once the TV is carried in. The
// opening line starts with "# " and not "#!", so the text asks for no options.
const std::string& mainroad_scenario() {
  static const std::string text = R"scn(# The main road: a new game, robbing the house, loading the car, driving to the pawn
# shop and selling everything there.

# The car cut scene; then the player takes over beside his car.
wait 10
expect message "Rob houses and shops marked green on the map."

# The front door is locked: hold the unlock button on it until it opens.
walk-to FrontDoor
look FrontDoor
use
expect active openLock yes
hold openLock 5.2
wait 2.5
expect message "Steal items and collect cash."

# Cash from the living-room table, and the laptop and a magazine into the bag.
walk-to Cash
look Cash
use
expect money 150
look Laptop
use
look Magazine
use

# The TV is too big for the bag: it goes into the hand.
walk-to TV
look TV
use
expect message "Put it in your car truck Or drop it anywhere if you don't want to steal it."
expect active dropShownItemBtn yes

# Back to the car: open the trunk, put the TV in, close it.
walk-to CarTrunkStand
look TrunkLid
use
wait 2.5
look CarDikiTrunkForPaceItem
use
expect active dropShownItemBtn no
look TrunkLid
use
wait 2.5

# Into the car and down the road to the pawn shop.
walk-to DriverSeat
look DriverSeat
use
expect active CarControles yes
drive-to RoadStart
drive-to RoadCorner
drive-to PawnShopParking
tap CarOutButton
wait 1
expect active playerControles yes

# Into the shop with the bag: the laptop and the magazine go from the sale list.
walk-to PawnShopCounter
expect active BagItemsPawn yes
expect active ShowableItemsDropPawn no
tap BagItemsPawn
expect active inventoryPanel yes
tap inventoryButtonParent/Laptop/Action
expect text InfoPanel/ItemName "Laptop"
expect text InfoPanel/ItemPrice "180$"
tap saleButtonPawn
expect money 330
tap inventoryButtonParent/Magazine/Action
tap saleButtonPawn
expect money 333
expect active inventoryPanel no
wait 0.5
expect active BagItemsPawn no

# Back to the car for the TV, and over the sale desk with it.
walk-to CarTrunkStand
look TrunkLid
use
wait 2.5
look TV
use
expect active dropShownItemBtn yes
walk-to PawnShopCounter
expect active ShowableItemsDropPawn yes
tap ShowableItemsDropPawn
expect text InfoPanel/ItemQuantity "1"
expect text InfoPanel/ItemPrice "250$"
wait 1
expect active buyBtnForTable yes
tap saleButtonPawn
expect money 583
expect active InfoPanel no
wait 1
expect active buyBtnForTable no

# What the evening brought in.
print
)scn";
  // The text is built once, on the first call, and the reference stays valid until the program
  // ends. The raw string needs its own delimiter because the script is full of double quotes.
  return text;
}

}  // namespace townheist
