// The row-image rule (by icon kind, for a mail box) lives with the mail and
// address row helpers; table loading reaches it through this hook so that the
// table store does not depend on them. Until one is installed rows keep no image.
#pragma once

class Table;

using RowIconSetter = void (*)(Table& table, int row, int iconKind, int mode);

void InstallRowIconSetter(RowIconSetter setter);
RowIconSetter InstalledRowIconSetter();
