// The inventory screen: the list of carried items, shown until a key is
// pressed or (with FLAG_ITEM_CHOICE) until the player picks an item, whose number
// goes to VAR_ITEM_CHOSEN; and show.obj's look at an item's view.
#pragma once

namespace korvel {

void inventory_screen();
// Shows the first cel of the view with its description until a key.
void show_object_view(int view);

}  // namespace korvel
