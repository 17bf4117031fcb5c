#include "app/nota.h"

// The voucher, spreadsheet and receipt buttons of the editor. They do nothing until that feature defines them in
// its own unit and this file goes.

void Tfrmnota::BitBtn33Click() {}
void Tfrmnota::BitBtn34Click() {}
void Tfrmnota::RegravaplanilhaClick() {}
void Tfrmnota::BitBtn62Click() {}
