// The picture of an account row in a list of account rows: the pet of a
// PostPet client's account (the pet kind of the mail client its row names,
// "UMA" when no client matches), else "KING" for a master account and
// "POST" for a child account.
#pragma once

class Table;

namespace TreeModule {

// Sets the row's large and small picture; its index in the mail pictures.
int SetAcountRowIcon(Table& list, int row);

}  // namespace TreeModule
