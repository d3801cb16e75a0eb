#pragma once
// The orders of a side: by name, by date and time, by size.

#include <vector>

#include "dirmodel/dir_list.h"

namespace sidewise {

enum class SortKey { kName = 0, kStamp = 1, kSize = 2 };

// Sorts the entries of slots lo to hi by the key (a quicksort with Hoare's
// partition, pivot the middle slot), moving every data field and the deleted
// flag between the slots; next and prev stay with their slots. Large parts
// are sorted by threads of their own, with the same exchanges.
// Names compare in the name order (name_order.h), stamps as whole seconds.
void SortEntries(DirList& list, Slot lo, Slot hi, SortKey key);

// The side's live entries in the order of the key, as slot numbers: the name
// order, sorted by the same steps as SortEntries for a date or size order.
// The table is not touched.
[[nodiscard]] std::vector<Slot> ListInOrder(const DirList& list, SortKey key);

}  // namespace sidewise
