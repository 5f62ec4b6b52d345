// The inventory screen: the list of carried items, shown until a key is
// pressed or (with FLAG_ITEM_CHOICE) until the player picks an item, whose number
// goes to VAR_ITEM_CHOSEN.
#pragma once

namespace korvel {

void inventory_screen();

}  // namespace korvel
