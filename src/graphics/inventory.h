// The inventory screen: the list of carried items, shown until a key is
// pressed or (with flag 13) until the player picks an item, whose number
// goes to variable 25.
#pragma once

namespace korvel {

void inventory_screen();

}  // namespace korvel
